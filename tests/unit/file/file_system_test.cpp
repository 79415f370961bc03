#include "platform/file_system.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <cstring>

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

// Whatever sits under the temporary name (a link planted to make the writer truncate another
// file, a leftover of a killed run) is replaced, never written through.
TEST(FileSystemTest, ReplaceNeverWritesThroughThePlacedTemporaryName) {
    ScopedWorkDir dir;
    dir.Write("victim", "precious");
    dir.Write("save/cfg.sav", "old");
    std::filesystem::create_symlink(dir.Path() + "/victim", dir.Path() + "/save/cfg.sav.tmp");
    ASSERT_TRUE(WriteFileSafely("save\\cfg.sav", "new", 3));
    EXPECT_EQ(dir.Read("victim"), Bytes("precious"));
    EXPECT_EQ(dir.Read("save/cfg.sav"), Bytes("new"));
    EXPECT_FALSE(std::filesystem::is_symlink(dir.Path() + "/save/cfg.sav"));
    EXPECT_FALSE(dir.Exists("save/cfg.sav.tmp"));
}

TEST(FileSystemTest, StrayTemporariesGoAtTheNextStart) {
    ScopedWorkDir dir;
    dir.Write("save/cfg.sav", "whole");
    dir.Write("save/cfg.sav.tmp", "half");
    dir.Write("save/read/scn/a.txt.tmp", "half");
    std::filesystem::create_symlink("/nonexistent", dir.Path() + "/save/global.sav.tmp");
    FinishInterruptedSaves();
    EXPECT_EQ(dir.Read("save/cfg.sav"), Bytes("whole"));
    EXPECT_FALSE(dir.Exists("save/cfg.sav.tmp"));
    EXPECT_FALSE(dir.Exists("save/read/scn/a.txt.tmp"));
    EXPECT_FALSE(std::filesystem::is_symlink(dir.Path() + "/save/global.sav.tmp"));
}

// A FIFO (or any other file that is not a regular file) where a resource is expected fails
// at once instead of waiting for a writer that never comes.
TEST(FileSystemTest, NonRegularFilesAreRefusedWithoutWaiting) {
    ScopedWorkDir dir;
    std::filesystem::create_directories(dir.Path() + "/cfg");
    ASSERT_EQ(mkfifo((dir.Path() + "/cfg/list.txt").c_str(), 0600), 0);
    std::vector<uint8_t> bytes;
    EXPECT_FALSE(LoadFileBytes("cfg\\list.txt", bytes));
    EXPECT_FALSE(platform::ReadWholeFile(dir.Path() + "/cfg/list.txt", bytes));
    EXPECT_FALSE(platform::ReadWholeFile("/dev/zero", bytes));
}

// Without HOME the user's folder comes from the user database, never from a folder that
// every user can write.
TEST(FileSystemTest, UserDataFolderWithoutHomeIsNotShared) {
    const char* oldHome = std::getenv("HOME");
    const char* oldXdg = std::getenv("XDG_DATA_HOME");
    const std::string savedHome = oldHome ? oldHome : "", savedXdg = oldXdg ? oldXdg : "";
    unsetenv("HOME");
    unsetenv("XDG_DATA_HOME");
    const std::string folder = platform::GetUserDataFolder();
    if (oldHome) setenv("HOME", savedHome.c_str(), 1);
    if (oldXdg) setenv("XDG_DATA_HOME", savedXdg.c_str(), 1);
    EXPECT_NE(folder.rfind("/tmp", 0), 0u) << folder;
    if (!folder.empty()) {
        struct stat st {};
        const std::string home = folder.substr(0, folder.size() - strlen("/.local/share/korvane"));
        ASSERT_EQ(stat(home.c_str(), &st), 0) << home;
        EXPECT_FALSE(st.st_mode & S_IWOTH) << home;
    }
}

}  // namespace
