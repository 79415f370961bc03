#include <gtest/gtest.h>

#include "unit/menus/menu_fixture.h"

namespace {

using menu_test::MenuTest;

class ModalConfirmTest : public MenuTest {
protected:
    void WritePictures() {
        for (const char* name : {"obj\\d_007_000.bmp", "obj\\d_007_004.bmp"})
            WriteFile(name, menu_test::SolidBmp(304, 150, 0x405060));
        WriteFile("obj\\d_009_000.bmp", menu_test::StripBmp(60, 30));
        WriteFile("obj\\d_009_001.bmp", menu_test::StripBmp(60, 30));
    }
};

TEST_F(ModalConfirmTest, AnswersFollowTheClickedButton) {
    WritePictures();
    RunBody([this](CGame& game) {
        struct Case {
            bool quit;
            POINT click;
            bool answer;
        };
        for (const Case& c : {Case{true, {350, 290}, true}, Case{false, {430, 290}, false},
                              Case{false, {350, 290}, true}}) {
            const uint64_t start = m_Host.GetFrame();
            ClickAt(start + 30, c.click.x, c.click.y);
            EXPECT_EQ(c.quit ? game.AskQuit() : game.AskConfirm(), c.answer);
            // Opening (21 frames), the click and its release, closing (16 frames).
            const uint64_t frames = m_Host.GetFrame() - start;
            EXPECT_GT(frames, 45u);
            EXPECT_LT(frames, 70u);
        }
        EXPECT_TRUE(m_Host.GetMessageBoxes().empty());
    });
}

TEST_F(ModalConfirmTest, QuitWithoutConfirmationAndBrokenDialogsAskNothing) {
    RunBody([this](CGame& game) {
        const uint64_t start = m_Host.GetFrame();
        // Without pictures the dialog could never be answered: no is the answer.
        EXPECT_FALSE(game.AskConfirm());
        EXPECT_FALSE(game.AskQuit());
        game.GetConfigStore().Int(CGame::kConfigQuitConfirmation) = 0;
        EXPECT_TRUE(game.AskQuit());
        EXPECT_EQ(m_Host.GetFrame(), start);
    });
}

}  // namespace
