// The script-tool link's shared block and journal, as a tool (or anything else that opened
// the mapping) may have left them: the input fills the block, then the journal's start.
#include "script/script_tool_block.h"

#include <algorithm>
#include <cstring>
#include <vector>

using namespace script_tool;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<uint8_t> block(kBlockSize), journal(kJournalSize);
    const size_t inBlock = std::min(size, kBlockSize);
    std::memcpy(block.data(), data, inBlock);
    std::memcpy(journal.data(), data + inBlock, std::min(size - inBlock, kJournalSize));
    for (size_t offset : {kScenePath, kFlowPath})
        if (ReadPath(block.data(), offset).size() >= kPathField) __builtin_trap();
    for (size_t offset : {kSceneCommand, kRunMode, kFlowCommand})
        (void)ReadInt(block.data(), offset);
    // Every report index a reader may ask for, around whatever count the journal claims.
    const uint64_t count = JournalCount(journal.data());
    for (uint64_t back = 0; back < 4 && back <= count; ++back) {
        const JournalEntry entry = ReadJournal(journal.data(), count - back);
        if (entry.path.size() >= kPathField) __builtin_trap();
    }
    // A path read back writes into the same field.
    const std::string path = ReadPath(block.data(), kScenePath);
    if (!WritePath(block.data(), kFlowPath, path) || ReadPath(block.data(), kFlowPath) != path)
        __builtin_trap();
    return 0;
}
