#include "platform/app_paths.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "unit/file/scoped_work_dir.h"

namespace fs = std::filesystem;

namespace {

class AppPathsTest : public ::testing::Test {
protected:
    std::string Write(const std::string& name, const std::string& text) {
        m_Work.Write(name, text);
        return (m_Root / name).string();
    }

    ScopedWorkDir m_Work;
    fs::path m_Root = m_Work.Path();
};

TEST_F(AppPathsTest, RecordsAreWrittenOnceAndReadBack) {
    const std::string record = (m_Root / "deep" / "korvane" / "app-paths").string();
    const platform::AppPaths paths{"/opt/korvane/korvane", "/opt/korvane"};
    ASSERT_TRUE(platform::WriteAppPaths(record, paths));
    struct stat first {};
    ASSERT_EQ(::stat(record.c_str(), &first), 0);
    // The same installation again: the file is left as it is.
    ASSERT_TRUE(platform::WriteAppPaths(record, paths));
    struct stat second {};
    ASSERT_EQ(::stat(record.c_str(), &second), 0);
    EXPECT_EQ(first.st_ino, second.st_ino);

    platform::AppPaths read;
    ASSERT_TRUE(platform::ReadAppPaths(record, read));
    EXPECT_EQ(read.program, paths.program);
    EXPECT_EQ(read.folder, paths.folder);
    EXPECT_FALSE(platform::WriteAppPaths(record, {"/opt/a\nProgram=/evil", "/opt"}));
}

TEST_F(AppPathsTest, OnlyCompleteRecordsOfExistingProgramsCount) {
    struct Case {
        const char* text;
        bool valid;
    };
    const Case cases[] = {
        {"Program=/a/korvane\nPath=/a\n", true},
        {"# comment\r\nPath=/a\r\nProgram=/a/korvane\r\n", true},
        {"Program=/a/korvane\n", false},        // no folder
        {"Program=korvane\nPath=/a\n", false},  // not a full path
        {"", false},
    };
    for (const Case& c : cases) {
        platform::AppPaths read;
        EXPECT_EQ(platform::ReadAppPaths(Write("record", c.text), read), c.valid) << c.text;
    }

    const std::string program = Write("korvane", "#!/bin/sh\n");
    const std::string stale =
        Write("stale", "Program=" + (m_Root / "gone").string() + "\nPath=/x\n");
    const std::string good =
        Write("good", "Program=" + program + "\nPath=" + m_Root.string() + "\n");
    platform::AppPaths found;
    ASSERT_TRUE(platform::FindInstalledProgram({m_Root / "missing", stale, good}, found));
    EXPECT_EQ(found.program, program);
    EXPECT_FALSE(platform::FindInstalledProgram({stale}, found));
}

}  // namespace
