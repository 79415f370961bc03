// What the script tool and the game share, byte by byte: the 544-byte block (which script to
// run; what the game loaded and is executing) and the report journal beside it. Both sides
// use these helpers, so the layout is written down once.
//
// The block holds only the latest file and command, so a tool that looks at it now and then
// sees some commands and misses the ones executed in between. The journal keeps every
// report in order: a ring of the last kJournalCapacity reports and the count of all reports
// written so far. The game appends to it in the same mutex bracket as its block write.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace script_tool {

constexpr const char* kMappingName = "ScriptToolInterfaceShareMapping";
// The block's name for this process: kMappingName, unless KORVANE_SCRIPT_TOOL_LINK names
// another one (test runs side by side on one machine each take their own; a tool and the
// game it starts see the same environment).
inline std::string LinkMappingName() {
    const char* name = std::getenv("KORVANE_SCRIPT_TOOL_LINK");
    return name && *name ? name : kMappingName;
}
// The journal's name beside a block's: "ScriptToolInterfaceShareMappingJournal".
inline std::string JournalName(const std::string& mappingName) {
    return mappingName + "Journal";
}
// The game's first argument when the tool starts it.
constexpr const char* kExecuteArgument = "SCRIPT_TOOL_EXECUTE";

constexpr size_t kBlockSize = 544;
constexpr size_t kPathField = 260;  // a path of at most 259 bytes and its NUL

// Byte offsets in the block; integers are 32-bit little-endian.
enum BlockOffset : size_t {
    kToolPresent = 0,      // tool
    kGamePresent = 1,      // game: 1 while its link object exists
    kThirdPresent = 2,     // a third user of the block
    kToolValue = 3,        // tool
    kScenePath = 4,        // tool: scene script to run; game: every scene script it loads
    kSceneCommand = 264,   // game: id of the scene command being executed
    kStartedByTool = 268,  // game
    kGameFinished = 269,   // game
    kRunMode = 272,        // tool: 0 runs the scene script, anything else the flow script
    kFlowPath = 276,       // tool: flow script to run; game: every flow script it loads
    kFlowCommand = 536,    // game: id of the flow command being executed
    kToolValue2 = 540,     // tool
    kToolValue3 = 541,     // tool
    kRunOver = 542,        // game
};

int32_t ReadInt(const uint8_t* bytes, size_t offset);
void WriteInt(uint8_t* bytes, size_t offset, int32_t value);
// The text of a path field, up to its NUL (or the whole field when it has none).
std::string ReadPath(const uint8_t* block, size_t offset);
// Copies the path and its NUL into the field. A path that does not fit (260 bytes or more)
// is not cut into a different name: the field is emptied and false returned.
bool WritePath(uint8_t* block, size_t offset, std::string_view path);

// ---- The journal ----

enum class Report : int32_t { SceneFile = 1, SceneCommand = 2, FlowFile = 3, FlowCommand = 4 };

struct JournalEntry {
    Report what = Report::SceneCommand;
    int32_t id = 0;    // commands
    std::string path;  // files
};

constexpr size_t kJournalCapacity = 1024;
constexpr size_t kJournalEntrySize = 8 + kPathField;
constexpr size_t kJournalHeaderSize = 8;  // the count of reports ever written (64-bit)
constexpr size_t kJournalSize = kJournalHeaderSize + kJournalCapacity * kJournalEntrySize;

uint64_t JournalCount(const uint8_t* journal);
// Appends a report (file entries carry the path, command entries the id).
void AppendJournal(uint8_t* journal, const JournalEntry& entry);
// Report number `index` (counting from 0 over all reports ever written); only the last
// kJournalCapacity are still there.
JournalEntry ReadJournal(const uint8_t* journal, uint64_t index);

}  // namespace script_tool
