// The game's side of the script-tool link, over the shared block "ScriptToolInterfaceShare-
// Mapping" and the report journal beside it (script_tool_block.h). One per process: the
// program makes it at start-up and hands it to the game; it opens the block only when the
// tool started the game. Every access to the block is one Map ... Unmap bracket under the
// block's mutex; when the block cannot be mapped, writes do nothing. Reports are written
// only while the link is active. Another process that cuts the block or the journal short
// costs the tool its reports, never the game its run.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "app/shared_memory.h"
#include "platform/shared_memory.h"
#include "script/script_tool_block.h"
#include "script/script_tool_link.h"

class CScriptToolLink final : public IScriptToolLink {
public:
    // Opens nothing yet. Tests give the block a name of their own.
    explicit CScriptToolLink(const std::string& mappingName = script_tool::LinkMappingName());
    // After a start by the tool: finishes the run, then marks the game gone.
    ~CScriptToolLink() override;
    CScriptToolLink(const CScriptToolLink&) = delete;
    CScriptToolLink& operator=(const CScriptToolLink&) = delete;

    // argument: the game's first command-line argument. Only when it is exactly
    // "SCRIPT_TOOL_EXECUTE" is the block opened (made when no tool made it): the game marks
    // itself present and started by the tool and takes the tool's request, and the link is
    // active when that could be done. Any other argument leaves the block alone. Returns
    // IsActive().
    bool Start(const std::string& argument);

    bool IsActive() const override { return m_Active; }
    // The request as the tool wrote it before the start.
    std::string GetRequestedScene() const override { return m_Scene; }
    std::string GetRequestedFlow() const override { return m_Flow; }
    int32_t GetRunMode() const override { return m_RunMode; }
    void ReportSceneFile(const std::string& path) override;
    void ReportSceneCommand(int32_t id) override;
    void ReportFlowFile(const std::string& path) override;
    void ReportFlowCommand(int32_t id) override;
    void Finish() override;

private:
    // Calls access(block) inside one Map ... Unmap bracket; false when the block is not
    // mapped or was cut short meanwhile.
    template <typename Access>
    bool _Access(Access access);
    void _ReportFile(size_t offset, script_tool::Report what, const std::string& path);
    void _ReportCommand(size_t offset, script_tool::Report what, int32_t id);
    // Appends to the journal; a journal cut short is given up.
    void _Journal(const script_tool::JournalEntry& entry);

    std::string m_MappingName;
    CSharedMemory m_Block;
    platform::SharedMemory m_Journal;  // mapped while the link is active
    uint8_t* m_JournalView = nullptr;
    bool m_Active = false;
    bool m_BlockCutLogged = false;
    std::string m_Scene, m_Flow;
    int32_t m_RunMode = 0;
};
