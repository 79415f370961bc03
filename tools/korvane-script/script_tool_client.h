// The tool's side of the script-tool link: makes the shared block and the report journal,
// writes which script the game is to run, and reads back what the game reports, every
// access inside one Map ... Unmap bracket of the block's mutex.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/shared_memory.h"
#include "platform/shared_memory.h"
#include "script/script_tool_block.h"

class CScriptToolClient {
public:
    struct Request {
        std::string scene;  // Shift-JIS; the scene script (run mode 0)
        std::string flow;   // Shift-JIS; the flow script (run mode 1)
        int32_t runMode = 0;
    };

    // What the game says about itself.
    struct GameState {
        bool present = false;        // a game's link object exists
        bool startedByTool = false;  // the game took the request
        bool runOver = false;        // the game finished the run
    };

    CScriptToolClient() = default;
    // Says the tool is gone.
    ~CScriptToolClient();
    CScriptToolClient(const CScriptToolClient&) = delete;
    CScriptToolClient& operator=(const CScriptToolClient&) = delete;

    // Makes (or joins) the block and the journal, clears what an earlier game wrote into it,
    // writes the request and says the tool is there. False with `problem` set on failure.
    bool Open(const Request& request, std::string& problem);

    // The reports written since the last call, oldest first, and the game's state. `lost`
    // counts the reports that were overwritten in the journal before this call saw them.
    bool Poll(std::vector<script_tool::JournalEntry>& reports, uint64_t& lost, GameState& state);

private:
    CSharedMemory m_Block;
    platform::SharedMemory m_Journal;
    const uint8_t* m_JournalView = nullptr;
    uint64_t m_Seen = 0;  // reports read so far (journal count at the last poll)
};
