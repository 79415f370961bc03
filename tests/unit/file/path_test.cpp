#include "file/path.h"

#include <gtest/gtest.h>

#include "platform/file_system.h"
#include "unit/file/scoped_work_dir.h"

namespace {

// 表 is 0x95 0x5C in Shift-JIS: its second byte is the backslash value.
const std::string kHyou = "\x95\x5C";

struct Case {
    std::string input, expected;
};

TEST(PathTest, ParentPath) {
    const Case cases[] = {
        {"C:\\game\\bg\\a.bmp", "C:\\game\\bg"},
        {"C:\\game", "C:"},
        {"C:", "C:"},
        {"\\\\server\\share", "\\\\server"},
        {"\\\\server", "\\\\server"},
        {"\\work\\game", "\\work"},
        {"\\work", "\\work"},
        {"C:/game//bg/", "C:\\game"},
        {"C:\\" + kHyou + "\\a.bmp", "C:\\" + kHyou},
        {"C:\\a" + kHyou, "C:"},  // the trail 0x5C is not a separator
    };
    for (const Case& c : cases) EXPECT_EQ(GetParentPath(c.input), c.expected) << c.input;
}

TEST(PathTest, CollapseAndSlashes) {
    const Case collapse[] = {
        {"a\\\\\\b", "a\\b"}, {"\\\\srv\\x", "\\\\srv\\x"},   {"\\\\\\srv", "\\\\srv"},
        {"a//b", "a\\b"},     {kHyou + "\\b", kHyou + "\\b"},  // trail byte then a real separator:
                                                               // both stay
    };
    for (const Case& c : collapse) EXPECT_EQ(CollapseBackslashes(c.input), c.expected) << c.input;
    EXPECT_EQ(ToSlash("a\\" + kHyou + "\\b"), "a/" + kHyou + "/b");
    EXPECT_EQ(ToBackslash("a/b"), "a\\b");
}

TEST(PathTest, SplitAndLower) {
    struct SplitCase {
        std::string input, dir, name;
    };
    const SplitCase splits[] = {
        {"bg\\a.bmp", "bg", "a.bmp"},
        {"a.bmp", "", "a.bmp"},
        {"C:\\a.bmp", "C:", "a.bmp"},
        {"\\a.bmp", "\\", "a.bmp"},
        {"C:a.bmp", "C:", "a.bmp"},
        {"x\\" + kHyou + ".bmp", "x", kHyou + ".bmp"},
        // Only a letter makes a drive.
        {"z:a.bmp", "z:", "a.bmp"},
        {"1:a.bmp", "", "1:a.bmp"},
        {"_:a", "", "_:a"},
        {".:", "", ".:"},
    };
    for (const SplitCase& c : splits) {
        auto [dir, name] = SplitDirName(c.input);
        EXPECT_EQ(dir, c.dir) << c.input;
        EXPECT_EQ(name, c.name) << c.input;
    }
    EXPECT_EQ(SplitNameExt("bg05a.bmp"), std::make_pair(std::string("bg05a"), std::string("bmp")));
    EXPECT_EQ(SplitNameExt("a.b.c"), std::make_pair(std::string("a.b"), std::string("c")));
    EXPECT_EQ(SplitNameExt("noext"), std::make_pair(std::string("noext"), std::string()));
    // Lower-casing leaves both bytes of a two-byte character alone ("Ａ" is 0x82 0x60, and
    // 0x82 0x41 has an 'A'-valued second byte).
    EXPECT_EQ(ToLowerPath("BG\\\x82\x41X.BMP"), "bg\\\x82\x41x.bmp");
}

TEST(PathTest, AbsoluteAndFull) {
    EXPECT_TRUE(IsAbsolutePath("C:\\x"));
    EXPECT_TRUE(IsAbsolutePath("\\\\srv\\x"));
    EXPECT_TRUE(IsAbsolutePath("/tmp/x"));
    EXPECT_FALSE(IsAbsolutePath("bg\\a.bmp"));
    EXPECT_FALSE(IsAbsolutePath("C"));
    EXPECT_FALSE(IsAbsolutePath("\x81:x"));  // ':' as a trail byte

    ScopedWorkDir dir;
    std::string cwd = platform::GetCurrentDirectoryEngine();
    EXPECT_EQ(GetFullPath("bg/./x/../a.bmp"), cwd + "\\bg\\a.bmp");
    EXPECT_EQ(GetFullPath("/tmp//x"), "\\tmp\\x");
    EXPECT_EQ(GetFullPath("save\\"), cwd + "\\save\\");
}

TEST(PathTest, MakeDirectoriesAndExists) {
    ScopedWorkDir dir;
    EXPECT_TRUE(MakeDirectories("save\\read\\scn"));
    EXPECT_TRUE(dir.Exists("save/read/scn"));
    EXPECT_FALSE(MakeDirectories("save\\read\\scn"));  // already there
    EXPECT_TRUE(FileExists("SAVE\\Read"));             // folders count, case ignored
    EXPECT_FALSE(FileExists(""));
    EXPECT_FALSE(FileExists("nothing"));
}

}  // namespace
