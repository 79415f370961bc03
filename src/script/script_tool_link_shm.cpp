/*
 * The game's side of the tool link. Start opens the block only for the tool's argument; it marks
 * the game present, copies the tool's request and maps the journal. Each report writes the latest
 * file or command id into the block and appends the same report to the journal, both inside one
 * _Access bracket. Finish and the destructor set the finish bytes and clear the presence byte. A
 * block or journal cut short by another process is logged and given up; it is not an error for the
 * game.
 */
#include "script/script_tool_link_shm.h"

#include "platform/log.h"
#include "platform/text/encoding.h"

using namespace script_tool;

CScriptToolLink::CScriptToolLink(const std::string& mappingName) : m_MappingName(mappingName) {}

CScriptToolLink::~CScriptToolLink() {
    // Finish does nothing unless the link is active. The presence byte is written only when the
    // block maps.
    Finish();
    _Access([](uint8_t* block) { block[kGamePresent] = 0; });
}

template <typename Access>
bool CScriptToolLink::_Access(Access access) {
    auto* block = static_cast<uint8_t*>(m_Block.Map());
    // A view smaller than kBlockSize is not touched, since the offsets reach kRunOver near the
    // block's end.
    const bool mapped = block && m_Block.GetViewSize() >= kBlockSize;
    if (mapped) access(block);
    m_Block.Unmap();
    // Checked after Unmap: a cut noticed during this access makes it return false, even when
    // access already ran.
    if (!m_Block.WasCut()) return mapped;
    // Logged once for the link's lifetime, however many later accesses find the block cut.
    if (!m_BlockCutLogged) {
        KLOG_WARN("another process cut the block %s short; the script tool gets no more reports",
                  m_MappingName.c_str());
        m_BlockCutLogged = true;
    }
    return false;
}

bool CScriptToolLink::Start(const std::string& argument) {
    if (argument != kExecuteArgument) return false;
    if (!m_Block.Create(m_MappingName, kBlockSize, 0)) {
        KLOG_WARN("the block %s cannot be opened; the script tool cannot follow the game",
                  m_MappingName.c_str());
        return false;
    }
    std::string scene, flow;
    int32_t runMode = 0;
    // The request goes into locals and reaches the members only when the access succeeds. A failed
    // start therefore leaves an empty request and run mode 0.
    m_Active = _Access([&](uint8_t* block) {
        block[kGamePresent] = 1;
        block[kStartedByTool] = 1;
        scene = ReadPath(block, kScenePath);
        flow = ReadPath(block, kFlowPath);
        runMode = ReadInt(block, kRunMode);
    });
    if (!m_Active) return false;
    m_Scene = scene;
    m_Flow = flow;
    m_RunMode = runMode;
    // A journal that cannot be made or mapped does not stop the start; reports then reach only the
    // block.
    if (m_Journal.Create(JournalName(m_MappingName), kJournalSize))
        m_JournalView = static_cast<uint8_t*>(m_Journal.Map());
    if (!m_JournalView) KLOG_WARN("no report journal; the tool sees only the latest command");
    KLOG_INFO("started by the script tool: run mode %d, scene %s, flow %s", m_RunMode,
              platform::SjisToUtf8(m_Scene).c_str(), platform::SjisToUtf8(m_Flow).c_str());
    return true;
}

void CScriptToolLink::_Journal(const JournalEntry& entry) {
    if (!m_JournalView) return;
    AppendJournal(m_JournalView, entry);
    if (!m_Journal.WasCut()) return;
    KLOG_WARN(
        "another process cut the report journal short; the tool sees only the latest "
        "command from now on");
    // With the view null, every later _Journal returns at once.
    m_Journal.Close();
    m_JournalView = nullptr;
}

void CScriptToolLink::_ReportFile(size_t offset, Report what, const std::string& path) {
    if (!m_Active) return;
    _Access([&](uint8_t* block) {
        // An over-long path leaves the block field empty. AppendJournal's own WritePath empties
        // the journal entry's path the same way.
        if (!WritePath(block, offset, path)) {
            KLOG_WARN("too long for the block, reported empty: %s",
                      platform::SjisToUtf8(path).c_str());
        }
        // Appended inside the same bracket as the block write, so both record the report together.
        _Journal({what, 0, path});
    });
}

void CScriptToolLink::_ReportCommand(size_t offset, Report what, int32_t id) {
    if (!m_Active) return;
    _Access([&](uint8_t* block) {
        WriteInt(block, offset, id);
        _Journal({what, id, {}});
    });
}

void CScriptToolLink::ReportSceneFile(const std::string& path) {
    _ReportFile(kScenePath, Report::SceneFile, path);
}

void CScriptToolLink::ReportSceneCommand(int32_t id) {
    _ReportCommand(kSceneCommand, Report::SceneCommand, id);
}

void CScriptToolLink::ReportFlowFile(const std::string& path) {
    _ReportFile(kFlowPath, Report::FlowFile, path);
}

void CScriptToolLink::ReportFlowCommand(int32_t id) {
    _ReportCommand(kFlowCommand, Report::FlowCommand, id);
}

void CScriptToolLink::Finish() {
    if (!m_Active) return;
    _Access([](uint8_t* block) {
        block[kGameFinished] = 1;
        block[kRunOver] = 1;
    });
}
