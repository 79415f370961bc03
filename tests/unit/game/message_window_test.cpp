#include <gtest/gtest.h>

#include <string>

#include "game/play/backlog.h"
#include "game/play/message_box.h"

namespace {

TEST(MessageBox, ClickWaitIconFollowsTheTextSpeed) {
    struct Case {
        int32_t speed;
        int hiddenUpdates;  // updates during which the icon stays hidden
    };
    // The icon comes with the update that completes the text. Speed 2 shows everything at
    // once; speed 1 starts a character a frame (3) and fades the last over 5 frames; speed
    // 0 starts one every 3 frames and fades over 12.
    const Case cases[] = {{2, 0}, {1, 3 + 5 - 1}, {0, 7 + 12 - 1}};
    for (const Case& c : cases) {
        CMessageBox box;
        box.SetTextSpeed(c.speed);
        box.SetMessage("name", "abc");
        box.ShowMessage();
        for (int i = 0; i < c.hiddenUpdates; ++i) {
            box.Update();
            EXPECT_FALSE(box.IsIconVisible()) << c.speed << " update " << i;
        }
        box.Update();
        EXPECT_TRUE(box.IsIconVisible()) << c.speed;
        EXPECT_TRUE(box.IsActive());
        box.ClearMessage();
        box.Update();
        EXPECT_FALSE(box.IsIconVisible());
        EXPECT_FALSE(box.IsActive());
        EXPECT_FALSE(box.HasMessage());
    }
}

TEST(MessageBox, HidingAndShowingTheTextKeepsTheMessage) {
    CMessageBox box;
    box.SetMessage("Aya", "hello");
    box.ShowMessage();
    box.HideText();
    EXPECT_FALSE(box.IsActive());
    EXPECT_EQ(box.GetName().GetAlpha(), 0);
    box.ShowText();
    EXPECT_EQ(box.GetBody().GetState(), CTextWindow::kShown);
    EXPECT_EQ(box.GetName().GetAlpha(), 256);
    // Without a message, showing the text puts nothing on screen (nothing to wait for).
    box.ClearMessage();
    box.ShowText();
    EXPECT_FALSE(box.IsActive());
}

TEST(Backlog, KeepsTheNewest79Messages) {
    CBacklog backlog;
    for (int i = 0; i < 80; ++i) backlog.Add("n", std::to_string(i), "", 0, 0);
    EXPECT_EQ(backlog.GetCount(), 79u);
    EXPECT_EQ(backlog.GetEntry(0)->text, "79");
    EXPECT_EQ(backlog.GetEntry(78)->text, "1");
    EXPECT_EQ(backlog.GetEntry(79), nullptr);
    backlog.SetViewing(true);
    backlog.ShowEntry(3);
    EXPECT_EQ(backlog.GetIndex(), 3u);
    backlog.Reset();
    EXPECT_EQ(backlog.GetCount(), 0u);
    EXPECT_FALSE(backlog.IsViewing());
}

}  // namespace
