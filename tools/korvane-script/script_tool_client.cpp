/*
 * Runs the tool's end of the script-tool link. Open creates the shared block and the report
 * journal, clears the game fields, writes the request and raises the tool's presence flag. Poll
 * then reads the game's flags and the reports written since the last call. Every block access sits
 * between Map and Unmap, and m_Seen carries the journal position from one call to the next.
 */
#include "script_tool_client.h"

#include <algorithm>
#include <cstring>

using namespace script_tool;

CScriptToolClient::~CScriptToolClient() {
    if (auto* block = static_cast<uint8_t*>(m_Block.Map())) block[kToolPresent] = 0;
    m_Block.Close();
}

bool CScriptToolClient::Open(const Request& request, std::string& problem) {
    const std::string name = LinkMappingName();
    if (!m_Block.Create(name, kBlockSize, 0) ||
        !m_Journal.Create(JournalName(name), kJournalSize)) {
        problem = "cannot make the shared block";
        return false;
    }
    m_JournalView = static_cast<const uint8_t*>(m_Journal.Map());
    if (!m_JournalView || m_Journal.GetViewSize() < kJournalSize) {
        problem = "cannot map the report journal";
        return false;
    }
    auto* block = static_cast<uint8_t*>(m_Block.Map());
    if (!block || m_Block.GetViewSize() < kBlockSize) {
        m_Block.Unmap();
        problem = "cannot map the shared block";
        return false;
    }
    // The game fields start from zero; the presence flags of other users stay.
    std::memset(block + kScenePath, 0, kBlockSize - kScenePath);
    const bool fits =
        WritePath(block, kScenePath, request.scene) && WritePath(block, kFlowPath, request.flow);
    WriteInt(block, kRunMode, request.runMode);
    block[kToolPresent] = 1;
    // Starting m_Seen at the current count means reports already in the journal, from an earlier
    // run, are never returned by Poll.
    m_Seen = JournalCount(m_JournalView);
    m_Block.Unmap();
    // The request is still written and the presence flag raised even when a path does not fit;
    // only the result reports the failure.
    if (!fits) problem = "the script's path is longer than 259 bytes";
    return fits;
}

bool CScriptToolClient::Poll(std::vector<JournalEntry>& reports, uint64_t& lost, GameState& state) {
    reports.clear();
    lost = 0;
    const auto* block = static_cast<const uint8_t*>(m_Block.Map());
    if (!block) return false;
    state.present = block[kGamePresent] != 0;
    state.startedByTool = block[kStartedByTool] != 0;
    state.runOver = block[kRunOver] != 0;
    const uint64_t count = JournalCount(m_JournalView);
    // Only the last kJournalCapacity reports still exist. With m_Seen 10, count 30 and a capacity
    // of 16, first is max(10, 14) = 14, so lost is 4 and reports 14 to 29 are read.
    const uint64_t first =
        std::max(m_Seen, count > kJournalCapacity ? count - kJournalCapacity : 0);
    lost = first - m_Seen;
    for (uint64_t index = first; index < count; ++index)
        reports.push_back(ReadJournal(m_JournalView, index));
    // If count went below m_Seen, no reports are read and the position simply follows the new
    // count.
    m_Seen = count;
    m_Block.Unmap();
    return true;
}
