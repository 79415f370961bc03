#include "platform/file_system.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "file/file.h"
#include "file/path.h"
#include "file/safe_file.h"
#include "unit/file/scoped_work_dir.h"

namespace {

TEST(FileSystemTest, SaveFolderCanMove) {
    ScopedWorkDir dir;
    std::filesystem::create_directories(dir.Path() + "/elsewhere");
    platform::SetSaveFolder(dir.Path() + "/elsewhere");
    EXPECT_EQ(platform::ResolvePath("save\\read\\x.sav"), dir.Path() + "/elsewhere/read/x.sav");
    ASSERT_TRUE(WriteFileSafely("SAVE\\cfg.sav", "abc", 3));
    EXPECT_TRUE(dir.Exists("elsewhere/cfg.sav"));
    EXPECT_FALSE(dir.Exists("save"));
    // Other names stay in the working folder.
    EXPECT_EQ(platform::ResolvePath("saved\\x"), "saved/x");
}

TEST(FileSystemTest, UnwritableSaveFolderMovesUnderDataHome) {
    ScopedWorkDir dir;
    std::string home = dir.Path() + "/home";
    std::filesystem::create_directories(dir.Path() + "/game");
    // A "save" that can never be written, even by root: it leads below a device file.
    std::filesystem::create_directory_symlink("/dev/null/save", dir.Path() + "/game/Save");
    const char* old = std::getenv("XDG_DATA_HOME");
    std::string saved = old ? old : "";
    setenv("XDG_DATA_HOME", home.c_str(), 1);
    std::filesystem::current_path(dir.Path() + "/game");
    EXPECT_EQ(platform::GetSaveFolder(), home + "/korvane/save");
    ASSERT_TRUE(MakeDirectories("save\\read"));
    ASSERT_TRUE(WriteFileSafely("save\\read\\selection.sav", "x", 1));
    EXPECT_TRUE(dir.Exists("home/korvane/save/read/selection.sav"));
    std::filesystem::current_path(dir.Path());
    if (old)
        setenv("XDG_DATA_HOME", saved.c_str(), 1);
    else
        unsetenv("XDG_DATA_HOME");
}

TEST(FileSystemTest, DamagedFilesAreKeptWithoutOverwritingOlderCopies) {
    ScopedWorkDir dir;
    dir.Write("s.sav", "first");
    ASSERT_TRUE(KeepDamagedFile("s.sav"));
    dir.Write("s.sav", "second");
    ASSERT_TRUE(KeepDamagedFile("s.sav"));
    EXPECT_FALSE(dir.Exists("s.sav"));
    EXPECT_EQ(dir.Read("s.sav.bad"), Bytes("first"));
    EXPECT_EQ(dir.Read("s.sav.bad.1"), Bytes("second"));
}

}  // namespace
