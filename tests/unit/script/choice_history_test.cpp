#include "script/choice_history.h"

#include <gtest/gtest.h>

#include "file/pack_format.h"
#include "unit/file/scoped_work_dir.h"

namespace {

TEST(ChoiceHistoryTest, AddsOncePerPairAndRoundTrips) {
    ScopedWorkDir dir;
    CChoiceHistory history;
    history.Load();  // no file: empty
    history.Add(5, "yes");
    history.Add(5, "no");
    history.Add(5, "yes");
    EXPECT_TRUE(history.Contains(5, "no"));
    EXPECT_FALSE(history.Contains(6, "no"));
    EXPECT_FALSE(history.Contains(5, "ye"));
    ASSERT_TRUE(history.Save());  // creates save\read
    std::vector<uint8_t> expected;
    AppendPackLE32(expected, 5);
    AppendPackLE32(expected, 4);
    expected.insert(expected.end(), {'y', 'e', 's', 0});
    AppendPackLE32(expected, 5);
    AppendPackLE32(expected, 3);
    expected.insert(expected.end(), {'n', 'o', 0});
    EXPECT_EQ(dir.Read("save/read/selection.sav"), expected);
    CChoiceHistory back;
    back.Load();
    EXPECT_EQ(back.Entries(), history.Entries());
}

TEST(ChoiceHistoryTest, DamagedHistoriesAreRefusedAndKept) {
    ScopedWorkDir dir;
    std::vector<uint8_t> good;
    AppendPackLE32(good, 1);
    AppendPackLE32(good, 2);
    good.insert(good.end(), {'a', 0});
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    std::vector<uint8_t> zeroLength = good, pastEnd = good, cut = good;
    AppendPackLE32(zeroLength, 2);
    AppendPackLE32(zeroLength, 0);
    pastEnd[4] = 9;
    cut.push_back(7);
    const Case cases[] = {
        {"text length 0", zeroLength}, {"text past the end", pastEnd}, {"record cut short", cut}};
    for (const Case& c : cases) {
        std::filesystem::remove_all(dir.Path() + "/save");
        dir.Write("save/read/selection.sav", c.bytes);
        CChoiceHistory history;
        history.Load();
        EXPECT_TRUE(history.Entries().empty()) << c.what;
        EXPECT_EQ(dir.Read("save/read/selection.sav.bad"), c.bytes) << c.what;
    }
}

}  // namespace
