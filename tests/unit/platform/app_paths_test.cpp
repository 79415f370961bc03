/*
 * These tests check how install records are written, read and chosen, using files in a temporary
 * work directory. WriteAppPaths may be called again for the same installation without replacing
 * the file, and it refuses values that would break the line format. ReadAppPaths accepts only
 * records that give both a program and a folder, and the program must be a full path.
 * FindInstallRecord walks a list of candidates and stops at the first one it can read.
 */
#include "platform/app_paths.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "unit/file/scoped_work_dir.h"

namespace fs = std::filesystem;

namespace {

class AppPathsTest : public ::testing::Test {
protected:
    // Writes the text into the work directory and returns its full path, so it can be passed to
    // the functions under test.
    std::string Write(const std::string& name, const std::string& text) {
        m_Work.Write(name, text);
        return (m_Root / name).string();
    }

    ScopedWorkDir m_Work;
    // m_Work is declared first, so it exists before m_Root takes its path.
    fs::path m_Root = m_Work.Path();
};

TEST_F(AppPathsTest, RecordsAreWrittenOnceAndReadBack) {
    // The record sits two directories deep that do not exist yet, so the write has to create them.
    const std::string record = (m_Root / "deep" / "korvane" / "app-paths").string();
    const platform::AppPaths paths{"/opt/korvane/korvane", "/opt/korvane"};
    ASSERT_TRUE(platform::WriteAppPaths(record, paths));
    struct stat first {};
    ASSERT_EQ(::stat(record.c_str(), &first), 0);
    // The same installation again: the file is left as it is.
    ASSERT_TRUE(platform::WriteAppPaths(record, paths));
    struct stat second {};
    ASSERT_EQ(::stat(record.c_str(), &second), 0);
    // An unchanged inode shows the second write left the existing file in place instead of
    // replacing it.
    EXPECT_EQ(first.st_ino, second.st_ino);

    platform::AppPaths read;
    ASSERT_TRUE(platform::ReadAppPaths(record, read));
    EXPECT_EQ(read.program, paths.program);
    EXPECT_EQ(read.folder, paths.folder);
    // A newline inside the program path would add a line of its own to the record, so the write is
    // refused.
    EXPECT_FALSE(platform::WriteAppPaths(record, {"/opt/a\nProgram=/evil", "/opt"}));
}

TEST_F(AppPathsTest, OnlyCompleteRecordsCount) {
    struct Case {
        const char* text;
        bool valid;
    };
    // Comments and CRLF line ends are allowed, and the key order does not matter.
    const Case cases[] = {
        {"Program=/a/korvane\nPath=/a\n", true},
        {"# comment\r\nPath=/a\r\nProgram=/a/korvane\r\n", true},
        {"Program=/a/korvane\n", false},        // no folder
        {"Program=korvane\nPath=/a\n", false},  // not a full path
        {"", false},
    };
    for (const Case& c : cases) {
        platform::AppPaths read;
        // Each case overwrites the same file, so no earlier text can leak into a later case.
        EXPECT_EQ(platform::ReadAppPaths(Write("record", c.text), read), c.valid) << c.text;
    }
}

// The first record that can be read is the one, as it is: a later one is not asked when it
// lacks an entry or names a program that is gone.
TEST_F(AppPathsTest, TheFirstRecordThatCanBeReadIsTheOne) {
    const std::string gone = Write("gone", "Program=/gone/korvane\nPath=/gone\n");
    const std::string partial = Write("partial", "Program=/a/korvane\n");
    const std::string good = Write("good", "Program=/b/korvane\nPath=/b\n");
    fs::create_directory(m_Root / "folder");
    struct Case {
        const char* what;
        std::vector<std::string> records;
        bool found;
        std::string record;   // the one taken
        std::string program;  // what it names
    };
    const Case cases[] = {
        {"missing and unnamed records are passed over",
         {(m_Root / "missing").string(), "", (m_Root / "folder").string(), good},
         true,
         good,
         "/b/korvane"},
        {"a program that is gone still counts", {gone, good}, true, gone, "/gone/korvane"},
        {"an incomplete record ends the search", {partial, good}, false, partial, ""},
        {"no record", {(m_Root / "missing").string()}, false, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        platform::AppPaths found;
        // Starts as "stale" to show the out-value is always set: empty when nothing is found, the
        // incomplete file when that ended the search.
        std::string record = "stale";
        EXPECT_EQ(platform::FindInstallRecord(c.records, found, record), c.found);
        EXPECT_EQ(record, c.record);
        EXPECT_EQ(found.program, c.program);
    }
}

}  // namespace
