// Files replaced together, stopped (killed) at every point of the replacement: after the next
// start's FinishFileGroups the folder holds all the old files or all the new ones.
#include "platform/file_group.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/file_system.h"
#include "unit/file/scoped_work_dir.h"

namespace {

struct SStop {
    const char* name;
    int steps;         // of Stage(save), Stage(image), Commit, Finish done before the stop
    bool halfWritten;  // the stop came while the image's staged copy was being written
    bool movedOne;     // the stop came while Finish moved the files: one is in place
    bool newFilesWin;
};

const SStop kStops[] = {
    {"before anything", 0, false, false, false},
    {"while the second file was staged", 1, true, false, false},
    {"after the first file was staged", 1, false, false, false},
    {"after both were staged", 2, false, false, false},
    {"right after the commit", 3, false, false, true},
    {"while the files moved into place", 3, false, true, true},
    {"after the end", 4, false, false, true},
};

TEST(FileGroup, AStopAnywhereLeavesAllOldOrAllNewFiles) {
    for (const SStop& stop : kStops) {
        for (const bool hadOldFiles : {true, false}) {
            SCOPED_TRACE(std::string(stop.name) + (hadOldFiles ? "" : ", no old files"));
            ScopedWorkDir dir;
            const std::string folder = dir.Path() + "/save";
            std::filesystem::create_directories(folder);
            if (hadOldFiles) {
                dir.Write("save/save03.sav", "old save");
                dir.Write("save/image03.bmp", "old image");
            }
            platform::FileGroup group(folder, "save03.sav");
            const auto step = [&](int n) {
                switch (n) {
                    case 0:
                        return group.Stage("save03.sav", "new save", 8);
                    case 1:
                        return group.Stage("image03.bmp", "new image", 9);
                    case 2:
                        return group.Commit();
                    default:
                        return group.Finish();
                }
            };
            for (int n = 0; n < stop.steps; ++n) ASSERT_TRUE(step(n));
            if (stop.halfWritten) dir.Write("save/save03.sav.staged/image03.bmp.tmp", "new im");
            if (stop.movedOne)
                std::filesystem::rename(folder + "/save03.sav.committed/save03.sav",
                                        folder + "/save03.sav");

            platform::FinishFileGroups(folder);
            platform::RemoveStrayTemporaries(folder);
            std::vector<platform::DirectoryEntry> left;
            ASSERT_TRUE(platform::ListDirectory(folder, left));
            if (stop.newFilesWin || hadOldFiles) {
                ASSERT_EQ(left.size(), 2u);
                EXPECT_EQ(left[0].name, "image03.bmp");
                EXPECT_EQ(left[1].name, "save03.sav");
                const char* age = stop.newFilesWin ? "new" : "old";
                EXPECT_EQ(dir.Read("save/save03.sav"), Bytes(std::string(age) + " save"));
                EXPECT_EQ(dir.Read("save/image03.bmp"), Bytes(std::string(age) + " image"));
            } else {
                EXPECT_TRUE(left.empty());
            }
        }
    }
}

// A group that fails before its commit is dropped whole; the old files stay.
TEST(FileGroup, ADroppedGroupLeavesNothingBehind) {
    ScopedWorkDir dir;
    const std::string folder = dir.Path() + "/save";
    dir.Write("save/save03.sav", "old save");
    platform::FileGroup group(folder, "save03.sav");
    ASSERT_TRUE(group.Stage("save03.sav", "new save", 8));
    group.Drop();
    EXPECT_FALSE(group.Commit());
    std::vector<platform::DirectoryEntry> left;
    ASSERT_TRUE(platform::ListDirectory(folder, left));
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(dir.Read("save/save03.sav"), Bytes("old save"));
}

}  // namespace
