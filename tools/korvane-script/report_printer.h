// Prints what the game reports through the script-tool link, one line per report:
//   scene FILE          the game loaded this scene script
//   scene @ID Kind ...  it executes this command (its line of the text form)
// and the same with "flow" for flow scripts. Scripts are read the way the game reads them,
// from the current folder (the game's data folder).
#pragma once

#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "script/adv_command.h"
#include "script/script_tool_block.h"

class CReportPrinter {
public:
    explicit CReportPrinter(std::FILE* out) : m_Out(out) {}

    void Print(const script_tool::JournalEntry& report);

private:
    struct Script {
        const char* label;
        std::vector<CAdvCommand> records;
        std::map<uint32_t, size_t> byId;  // id -> index in records
        bool justLoaded = false;          // the next report is the load's start position
    };

    void _Load(Script& script, const std::string& path);
    void _Command(Script& script, int32_t id);

    std::FILE* m_Out;
    Script m_Scene{"scene"};
    Script m_Flow{"flow"};
};
