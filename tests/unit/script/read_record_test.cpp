/*
 * Tests of CReadRecord, each inside a ScopedWorkDir so the save folder is the test's own. Script
 * paths map to record file names under save\read. An empty scene path writes nothing. Marked ids
 * are written when another script is opened, as a count and then the ids in the order first
 * marked. Damaged record files are refused and copied to a .bad name.
 */
#include "script/read_record.h"

#include <gtest/gtest.h>

#include "platform/byte_cursor.h"
#include "unit/file/scoped_work_dir.h"
#include "unit/log_lines.h"

namespace {

// Each word gets its own ByteWriter appending to the same vector, so {2, 7, 3} yields three 32-bit
// words back to back, in the encoding the record file uses.
std::vector<uint8_t> RecordBytes(const std::vector<uint32_t>& words) {
    std::vector<uint8_t> out;
    for (uint32_t w : words) platform::ByteWriter(out).U32(w);
    return out;
}

TEST(ReadRecordTest, FileNames) {
    EXPECT_EQ(CReadRecord::FileNameFor("scn\\a01.txt"), "save\\read\\scn\\a01.txt");
    EXPECT_EQ(CReadRecord::FileNameFor("scn//sub/a.txt"), "save\\read\\scn\\sub\\a.txt");
    // The leading ".." parts are dropped rather than followed, so the name stays inside save\read.
    EXPECT_EQ(CReadRecord::FileNameFor("..\\..\\etc\\x"), "save\\read\\etc\\x");
    // Paths that reduce to no part at all give an empty file name.
    for (const char* none : {"", "\\", "..\\.", "//"})
        EXPECT_EQ(CReadRecord::FileNameFor(none), "") << none;
}

TEST(ReadRecordTest, NoScriptKeepsNoRecord) {
    // An empty scene path (a script tool that asked for nothing) names no script: nothing is
    // written for it, and nothing is logged.
    ScopedWorkDir dir;
    CLogLines log;
    CReadRecord record;
    record.Open("");
    record.Mark(1);
    // Saving with no script open succeeds and writes nothing: opening a01 afterwards has not
    // created save/read.
    EXPECT_TRUE(record.Save());
    record.Open("scn\\a01.txt");
    EXPECT_FALSE(dir.Exists("save/read"));
    // With the folder present the empty path still writes nothing, and neither round logs a line.
    std::filesystem::create_directories(dir.Path() + "/save/read");
    record.Open("");
    record.Mark(1);
    record.Open("scn\\a01.txt");
    EXPECT_EQ(log.Text(), "");
}

TEST(ReadRecordTest, MarksSavesAndReloads) {
    ScopedWorkDir dir;
    CReadRecord record;
    record.Open("scn\\a01.txt");
    record.Mark(7);
    record.Mark(3);
    // The repeated 7 is kept once: the file read at 232 holds the count 2, then 7 and 3.
    record.Mark(7);
    EXPECT_TRUE(record.Contains(3));
    EXPECT_FALSE(record.Contains(4));
    record.Open("scn\\a02.txt");  // saves a01, creating save\read\scn
    // a02 has no file yet, so its record starts empty.
    EXPECT_TRUE(record.Ids().empty());
    EXPECT_EQ(dir.Read("save/read/scn/a01.txt"), RecordBytes({2, 7, 3}));
    // The forward-slash spelling names the same record file as the backslash one.
    record.Open("scn/a01.txt");
    EXPECT_EQ(record.Ids(), (std::vector<uint32_t>{7, 3}));
    EXPECT_FALSE(dir.Exists("save/read/scn/a02.txt.bad"));
}

TEST(ReadRecordTest, DamagedRecordsAreRefusedAndKept) {
    ScopedWorkDir dir;
    const std::vector<uint8_t> cases[] = {
        {1, 0},                        // shorter than its count
        RecordBytes({3, 1, 2}),        // count past the end
        RecordBytes({0xFFFFFFFF, 1}),  // absurd count
    };
    for (const auto& bytes : cases) {
        // The save folder is wiped each round so that the previous case's .bad copy does not
        // already hold the name.
        std::filesystem::remove_all(dir.Path() + "/save");
        dir.Write("save/read/s.txt", bytes);
        CReadRecord record;
        record.Open("s.txt");
        EXPECT_TRUE(record.Ids().empty());
        EXPECT_EQ(dir.Read("save/read/s.txt.bad"), bytes);
    }
}

}  // namespace
