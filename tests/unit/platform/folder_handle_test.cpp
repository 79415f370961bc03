/*
 * Checks FolderHandle::OpenBelow, which opens a list of single names one level at a time below an
 * open base folder. Each failure has its own errno: ELOOP for a link, ENOTDIR for a file, ENOENT
 * for a missing folder unless create is set, and EINVAL for '.', '..' or a name with a slash. On
 * failure it reports how many names it opened, and the handle stays closed.
 */
#include "platform/folder_handle.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "unit/file/scoped_work_dir.h"

namespace fs = std::filesystem;

namespace {

// A folder below is reached only through real folders: a link on the way is refused, never
// followed, whether it points inside or outside.
TEST(FolderHandleTest, DescendsOnlyThroughRealFolders) {
    ScopedWorkDir dir;
    dir.Write("base/real/deeper/file", "x");
    dir.Write("outside/file", "x");
    // One link points by absolute path to a folder outside base, the other by relative path to a
    // real folder inside it.
    fs::create_directory_symlink(fs::path(dir.Path()) / "outside", "base/out");
    fs::create_directory_symlink("real", "base/in");
    struct Case {
        const char* what;
        std::vector<std::string> names;
        bool create;
        int error;       // 0: opened
        size_t reached;  // names opened before the failure
    };
    const Case cases[] = {
        {"real folders", {"real", "deeper"}, false, 0, 0},
        {"nothing to descend", {}, false, 0, 0},
        {"a link to a folder outside", {"out"}, false, ELOOP, 0},
        {"a link to a folder inside", {"in", "deeper"}, true, ELOOP, 0},
        {"a file on the way", {"real", "deeper", "file", "x"}, true, ENOTDIR, 2},
        {"a missing folder", {"real", "none"}, false, ENOENT, 1},
        {"a missing folder, made", {"real", "new", "newer"}, true, 0, 0},
        {"..", {"real", ".."}, false, EINVAL, 1},
        {".", {"."}, false, EINVAL, 0},
        {"a name holding a slash", {"real/deeper"}, false, EINVAL, 0},
    };
    platform::FolderHandle base;
    ASSERT_TRUE(base.Open("base"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        platform::FolderHandle below;
        // The value 99 shows up if a failing call leaves reached unset.
        size_t reached = 99;
        // Clearing errno keeps a stale value from an earlier case from passing the check.
        errno = 0;
        const bool opened = below.OpenBelow(base, c.names, c.create, &reached);
        EXPECT_EQ(opened, c.error == 0);
        EXPECT_EQ(below.IsOpen(), opened);
        if (!opened) {
            EXPECT_EQ(errno, c.error);
            EXPECT_EQ(reached, c.reached);
        }
    }
    // The create case made both missing levels, while the refused cases created nothing beyond a
    // link or inside the file.
    EXPECT_TRUE(fs::is_directory("base/real/new/newer"));
    EXPECT_FALSE(fs::exists("outside/deeper"));
    EXPECT_FALSE(fs::exists("base/real/deeper/file/x"));
}

}  // namespace
