/*
 * Tests drive a CYesNoDialog by hand from inside a test body, each frame taking input, updating
 * and redrawing onto the back buffer. The dialog moves from hidden through opening to open, takes
 * one click on yes or no, and moves through closing back to hidden. Open needs the message and
 * button pictures written first: without them it fails and leaves the dialog hidden and
 * unanswered.
 */
#include "game/menus/yes_no_dialog.h"

#include <gtest/gtest.h>

#include "unit/menus/menu_fixture.h"

namespace {

using menu_test::MenuTest;

// Yes at (328, 276), no at (408, 276); both 60 x 30 cells.
constexpr POINT kYes{350, 290};
constexpr POINT kNo{430, 290};

class YesNoDialogTest : public MenuTest {
protected:
    void WritePictures() {
        // Three message pictures share one flat colour; the pixel check in the colour-key test
        // looks for that colour under a button.
        for (const char* name : {"obj\\d_007_000.bmp", "obj\\d_007_004.bmp", "obj\\d_007_002.bmp"})
            WriteFile(name, menu_test::SolidBmp(304, 150, 0x405060));
        // This message picture is a gradient with each pixel's value set to its column modulo 256.
        WriteFile("obj\\d_007_001.bmp",
                  menu_test::Bmp(304, 150, [](int32_t x, int32_t) { return uint32_t(x % 256); }));
        WriteFile("obj\\d_009_000.bmp", menu_test::StripBmp(60, 30));
        WriteFile("obj\\d_009_001.bmp", menu_test::StripBmp(60, 30));
    }
    // One frame of the dialog driven from a test body.
    static void Frame(CGame& game, CYesNoDialog& dialog) {
        Input(game);
        dialog.Update();
        dialog.DrawDirty(&game.GetPresenter().GetBackBuffer());
    }
};

TEST_F(YesNoDialogTest, OpensAnswersNoAndCloses) {
    WritePictures();
    RunBody([this](CGame& game) {
        CYesNoDialog dialog(&game);
        ASSERT_TRUE(dialog.Open(CYesNoDialog::kQuit));
        EXPECT_EQ(dialog.GetPhase(), CYesNoDialog::kHidden);
        dialog.Show();
        // Opening lasts 20 frames; a second Show at frame 10 does not restart it, since frame 21
        // still finds the dialog open.
        for (int frame = 1; frame <= 20; ++frame) {
            Frame(game, dialog);
            if (frame == 10) dialog.Show();  // a second Show changes nothing
            ASSERT_EQ(dialog.GetPhase(), CYesNoDialog::kOpening) << frame;
        }
        Frame(game, dialog);  // 21 x 50 passes 1024
        ASSERT_EQ(dialog.GetPhase(), CYesNoDialog::kOpen);

        // The click is injected at the host's current frame, so the Frame calls below pick it up.
        ClickAt(m_Host.GetFrame(), kNo.x, kNo.y);
        // The answer takes a few frames; the loop stops as soon as it comes and gives up after 30
        // so a broken dialog cannot hang the test.
        for (int frame = 0; frame < 30 && !dialog.IsAnswered(); ++frame) Frame(game, dialog);
        ASSERT_TRUE(dialog.IsAnswered());
        EXPECT_TRUE(dialog.IsDeclined());
        // The buttons stay switched off: a click on yes changes nothing.
        ClickAt(m_Host.GetFrame(), kYes.x, kYes.y);
        for (int frame = 0; frame < 20; ++frame) Frame(game, dialog);
        EXPECT_TRUE(dialog.IsDeclined());

        dialog.Close();
        // Closing lasts 15 frames and a repeated Close at frame 5 does not restart it: the 16th
        // frame after the first Close finds it hidden.
        for (int frame = 1; frame < 16; ++frame) {
            Frame(game, dialog);
            if (frame == 5) dialog.Close();
            ASSERT_EQ(dialog.GetPhase(), CYesNoDialog::kClosing) << frame;
        }
        Frame(game, dialog);
        EXPECT_EQ(dialog.GetPhase(), CYesNoDialog::kHidden);
    });
}

TEST_F(YesNoDialogTest, YesIsAnAnswerThatIsNotDeclined) {
    WritePictures();
    RunBody([this](CGame& game) {
        CYesNoDialog dialog(&game);
        ASSERT_TRUE(dialog.Open(CYesNoDialog::kOverwrite));
        dialog.Show();
        for (int frame = 0; frame < 21; ++frame) Frame(game, dialog);
        ClickAt(m_Host.GetFrame(), kYes.x, kYes.y);
        for (int frame = 0; frame < 30 && !dialog.IsAnswered(); ++frame) Frame(game, dialog);
        EXPECT_TRUE(dialog.IsAnswered());
        EXPECT_FALSE(dialog.IsDeclined());
    });
}

TEST_F(YesNoDialogTest, ButtonColourKeyShowsTheMessageThrough) {
    WritePictures();
    RunBody([this](CGame& game) {
        CYesNoDialog dialog(&game);
        ASSERT_TRUE(dialog.Open(CYesNoDialog::kConfirm));
        dialog.Show();
        for (int frame = 0; frame < 21; ++frame) Frame(game, dialog);
        ASSERT_EQ(dialog.GetPhase(), CYesNoDialog::kOpen);
        CSurface& screen = game.GetPresenter().GetBackBuffer();
        // The key-green corner of the yes button shows the message picture beneath it.
        EXPECT_EQ(screen.GetPixel(328, 276) & 0xFFFFFF, 0x405060u);
        // Inside the cell, away from the keyed corner, the button's own strip colour is drawn.
        EXPECT_EQ(screen.GetPixel(340, 290) & 0xFFFFFF, menu_test::StripColor(0));
    });
}

TEST_F(YesNoDialogTest, MissingPicturesLeaveTheDialogReset) {
    WriteFile("obj\\d_007_000.bmp", menu_test::SolidBmp(304, 150, 0x405060));
    RunBody([](CGame& game) {
        CYesNoDialog dialog(&game);
        // Only one message picture exists and no button pictures, so every Open here must fail and
        // leave the state as it was.
        EXPECT_FALSE(dialog.Open(CYesNoDialog::kQuit));     // no buttons
        EXPECT_FALSE(dialog.Open(CYesNoDialog::kConfirm));  // no message either
        EXPECT_EQ(dialog.GetPhase(), CYesNoDialog::kHidden);
        EXPECT_FALSE(dialog.IsAnswered());
    });
}

}  // namespace
