#include "script/script_tool_link_shm.h"

#include "platform/log.h"
#include "platform/text/encoding.h"

using namespace script_tool;

CScriptToolLink::CScriptToolLink(const std::string& mappingName) : m_MappingName(mappingName) {
    if (!m_Block.Create(m_MappingName, kBlockSize, 0)) {
        KLOG_WARN("the block %s cannot be opened; no script tool can follow the game",
                  m_MappingName.c_str());
    }
    _Access([](uint8_t* block) { block[kGamePresent] = 1; });
}

CScriptToolLink::~CScriptToolLink() {
    Finish();
    _Access([](uint8_t* block) { block[kGamePresent] = 0; });
}

template <typename Access>
bool CScriptToolLink::_Access(Access access) const {
    auto* block = static_cast<uint8_t*>(m_Block.Map());
    const bool mapped = block && m_Block.GetViewSize() >= kBlockSize;
    if (mapped) access(block);
    m_Block.Unmap();
    return mapped;
}

bool CScriptToolLink::Start(const std::string& argument) {
    m_Active =
        argument == kExecuteArgument && _Access([](uint8_t* block) { block[kStartedByTool] = 1; });
    if (!m_Active) return false;
    if (m_Journal.Create(JournalName(m_MappingName), kJournalSize)) {
        m_JournalView = static_cast<uint8_t*>(m_Journal.Map());
        if (m_JournalView && m_Journal.GetViewSize() < kJournalSize) m_JournalView = nullptr;
    }
    if (!m_JournalView) KLOG_WARN("no report journal; the tool sees only the latest command");
    KLOG_INFO("started by the script tool: run mode %d, scene %s, flow %s", GetRunMode(),
              platform::SjisToUtf8(GetRequestedScene()).c_str(),
              platform::SjisToUtf8(GetRequestedFlow()).c_str());
    return true;
}

std::string CScriptToolLink::_ReadPath(size_t offset) const {
    std::string path;
    if (m_Active) _Access([&](uint8_t* block) { path = ReadPath(block, offset); });
    return path;
}

std::string CScriptToolLink::GetRequestedScene() const {
    return _ReadPath(kScenePath);
}

std::string CScriptToolLink::GetRequestedFlow() const {
    return _ReadPath(kFlowPath);
}

int32_t CScriptToolLink::GetRunMode() const {
    int32_t mode = 0;
    if (m_Active) _Access([&](uint8_t* block) { mode = ReadInt(block, kRunMode); });
    return mode;
}

void CScriptToolLink::_ReportFile(size_t offset, Report what, const std::string& path) {
    if (!m_Active) return;
    _Access([&](uint8_t* block) {
        if (!WritePath(block, offset, path)) {
            KLOG_WARN("too long for the block, reported empty: %s",
                      platform::SjisToUtf8(path).c_str());
        }
        if (m_JournalView) AppendJournal(m_JournalView, {what, 0, path});
    });
}

void CScriptToolLink::_ReportCommand(size_t offset, Report what, int32_t id) {
    if (!m_Active) return;
    _Access([&](uint8_t* block) {
        WriteInt(block, offset, id);
        if (m_JournalView) AppendJournal(m_JournalView, {what, id, {}});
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
