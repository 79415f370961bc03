/*
 * Writes list files into a scratch directory, then checks how CUnlockLists parses them and marks
 * entries in a configuration store. CG lists take entries only between #p and ## lines, sound
 * lists take one entry per line, and replay lists take their category from the file number less
 * one. A mark writes 1 into a configuration slot picked by the matched entry's number.
 */
#include "game/unlock_lists.h"

#include <gtest/gtest.h>

#include "script/variable_store.h"
#include "unit/file/scoped_work_dir.h"

namespace {

// A configuration-sized store of 2000 integers, enough for every slot the marks write.
CVariableStore Config() {
    CVariableStore config;
    config.SetIntCount(2000);
    return config;
}

TEST(UnlockListsTest, ReadsTheListFiles) {
    ScopedWorkDir dir;
    dir.Write("cfg/cgview1.txt",
              "3,outside\n#p\n1,bg\\cg01.bmp // first\n2 bg\\cg02.bmp\n##\n4,after\n#p\n5,cg05\n");
    dir.Write("cfg/cgview3.txt", "#p\n7,cg07,thumb\n##\n");
    dir.Write("cfg/soundview.txt", "1,bgm\\m01.ogg\nx,bgm\\bad.ogg\n2,bgm\\m02.ogg\n");
    dir.Write("cfg/playview2.txt", "4,thumb04,40\n5,thumb05\n");
    CUnlockLists lists;
    lists.Load();
    ASSERT_EQ(lists.CgList().size(), 4u);
    EXPECT_EQ(lists.CgList()[0].number, 1);
    EXPECT_EQ(lists.CgList()[1].name, "bg\\cg02.bmp");
    EXPECT_EQ(lists.CgList()[2].number, 5);  // a block left open still gives entries
    EXPECT_EQ(lists.CgList()[3].name, "cg07");
    ASSERT_EQ(lists.SoundList().size(), 2u);  // the line without a number is skipped
    EXPECT_EQ(lists.SoundList()[1].number, 2);
    ASSERT_EQ(lists.ReplayList().size(), 1u);  // the key field of the second line is empty
    EXPECT_EQ(lists.ReplayList()[0].category, 1);
    EXPECT_EQ(lists.ReplayList()[0].key, 40);
}

TEST(UnlockListsTest, MarksSetTheFirstMatchOnly) {
    ScopedWorkDir dir;
    // Two names differ only in case and two are the same, to show that matching is case-sensitive
    // and stops at the first hit.
    dir.Write("cfg/cgview1.txt", "#p\n1,cg\\A.bmp\n2,cg\\a.bmp\n3,cg\\a.bmp\n##\n");
    dir.Write("cfg/soundview.txt", "9,bgm\\m01.ogg\n");
    dir.Write("cfg/playview1.txt", "1,t,7\n");
    dir.Write("cfg/playview3.txt", "2,t,7\n");
    CUnlockLists lists;
    lists.Load();
    CVariableStore config = Config();
    lists.MarkCgSeen(config, "cg\\a.bmp");
    EXPECT_EQ(config.Int(550 + 1), 0);  // case counts
    EXPECT_EQ(config.Int(550 + 2), 1);
    EXPECT_EQ(config.Int(550 + 3), 0);
    lists.MarkMusicHeard(config, "bgm\\m01.ogg");
    EXPECT_EQ(config.Int(30 + 9), 1);
    lists.MarkMusicHeard(config, "bgm\\m01.og");  // no match changes nothing
    // Category 2 selects the playview3 entry, so Int(50 + 2) is set. Playview1 also has key 7, but
    // it is category 0.
    lists.MarkReplayPassed(config, 2, 7);
    EXPECT_EQ(config.Int(50 + 2), 1);
    EXPECT_EQ(config.Int(50 + 1), 0);
    lists.MarkReplayPassed(config, 4, 7);
    int set = 0;
    for (int i = 0; i < 2000; ++i) set += config.Int(i);
    // Three marks were set: Int(552) for the CG, Int(39) for the music and Int(52) for the replay.
    // Every miss left the store alone.
    EXPECT_EQ(set, 3);
}

TEST(UnlockListsTest, ListNumbers) {
    const std::pair<const char*, int32_t> good[] = {{"12", 12}, {"-3", -3}, {"+4", 4}, {"7abc", 7}};
    for (const auto& [text, value] : good) {
        int32_t n = 0;
        EXPECT_TRUE(ParseListNumber(text, n)) << text;
        EXPECT_EQ(n, value) << text;
    }
    int32_t n = 0;
    for (const char* text : {"", "abc", "-", "#p"}) EXPECT_FALSE(ParseListNumber(text, n)) << text;
}

}  // namespace
