/*
 * Checks that CChoiceHistory keeps each id and text pair once, saves the pairs to
 * save/read/selection.sav inside a scratch working folder and loads the same entries back. Each
 * entry is written as a 32-bit id, a 32-bit length that counts the NUL, and then the text with its
 * NUL. A damaged file loads as an empty history and is kept beside it as selection.sav.bad.
 */
#include "script/choice_history.h"

#include <gtest/gtest.h>

#include "platform/byte_cursor.h"
#include "unit/file/scoped_work_dir.h"

namespace {

TEST(ChoiceHistoryTest, AddsOncePerPairAndRoundTrips) {
    ScopedWorkDir dir;
    CChoiceHistory history;
    history.Load();  // no file: empty
    history.Add(5, "yes");
    history.Add(5, "no");
    // A repeated pair is not added again, so only two entries are written.
    history.Add(5, "yes");
    EXPECT_TRUE(history.Contains(5, "no"));
    EXPECT_FALSE(history.Contains(6, "no"));
    EXPECT_FALSE(history.Contains(5, "ye"));
    ASSERT_TRUE(history.Save());  // creates save\read
    std::vector<uint8_t> expected;
    platform::ByteWriter out(expected);
    out.U32(5);
    out.U32(4);
    out.Bytes("yes", 4);
    out.U32(5);
    out.U32(3);
    out.Bytes("no", 3);
    EXPECT_EQ(dir.Read("save/read/selection.sav"), expected);
    CChoiceHistory back;
    back.Load();
    EXPECT_EQ(back.Entries(), history.Entries());
}

TEST(ChoiceHistoryTest, DamagedHistoriesAreRefusedAndKept) {
    ScopedWorkDir dir;
    std::vector<uint8_t> good;
    platform::ByteWriter goodOut(good);
    goodOut.U32(1);
    goodOut.U32(2);
    goodOut.Bytes("a", 2);
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    std::vector<uint8_t> zeroLength = good, pastEnd = good, cut = good;
    platform::ByteWriter zeroOut(zeroLength);
    zeroOut.U32(2);
    zeroOut.U32(0);
    pastEnd[4] = 9;
    cut.push_back(7);
    const Case cases[] = {
        {"text length 0", zeroLength}, {"text past the end", pastEnd}, {"record cut short", cut}};
    for (const Case& c : cases) {
        // Clears the previous case's files so each case starts with no history.
        std::filesystem::remove_all(dir.Path() + "/save");
        dir.Write("save/read/selection.sav", c.bytes);
        CChoiceHistory history;
        history.Load();
        EXPECT_TRUE(history.Entries().empty()) << c.what;
        EXPECT_EQ(dir.Read("save/read/selection.sav.bad"), c.bytes) << c.what;
    }
}

}  // namespace
