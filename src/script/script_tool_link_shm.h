// The game's side of the script-tool link, over the shared block "ScriptToolInterfaceShare-
// Mapping" and the report journal beside it (script_tool_block.h). One per process: the
// program makes it at start-up and hands it to the game. Every access to the block is one
// Map ... Unmap bracket under the block's mutex; when the block cannot be mapped, reads give
// 0 or empty text and writes do nothing. Reports are written only while the link is active.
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
    // Opens the block (making it when no tool did) and marks the game present. Tests give
    // the block a name of their own.
    explicit CScriptToolLink(const std::string& mappingName = script_tool::LinkMappingName());
    // Finishes the run, then marks the game gone.
    ~CScriptToolLink() override;
    CScriptToolLink(const CScriptToolLink&) = delete;
    CScriptToolLink& operator=(const CScriptToolLink&) = delete;

    // argument: the game's first command-line argument. The link becomes active when it is
    // exactly "SCRIPT_TOOL_EXECUTE" and the block can be mapped; the block then says the
    // tool started the game. Returns IsActive().
    bool Start(const std::string& argument);

    bool IsActive() const override { return m_Active; }
    std::string GetRequestedScene() const override;
    std::string GetRequestedFlow() const override;
    int32_t GetRunMode() const override;
    void ReportSceneFile(const std::string& path) override;
    void ReportSceneCommand(int32_t id) override;
    void ReportFlowFile(const std::string& path) override;
    void ReportFlowCommand(int32_t id) override;
    void Finish() override;

private:
    // Calls access(block) inside one Map ... Unmap bracket; false when the block is not mapped.
    template <typename Access>
    bool _Access(Access access) const;
    std::string _ReadPath(size_t offset) const;
    void _ReportFile(size_t offset, script_tool::Report what, const std::string& path);
    void _ReportCommand(size_t offset, script_tool::Report what, int32_t id);

    std::string m_MappingName;
    mutable CSharedMemory m_Block;
    platform::SharedMemory m_Journal;  // mapped while the link is active
    uint8_t* m_JournalView = nullptr;
    bool m_Active = false;
};
