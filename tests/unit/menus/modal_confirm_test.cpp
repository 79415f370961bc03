#include <gtest/gtest.h>

#include "unit/menus/menu_fixture.h"

namespace {

using menu_test::MenuTest;

using Kind = platform::InputEvent::Kind;
using ModalConfirmTest = MenuTest;

// The dialog's buttons.
constexpr POINT kYesAt{350, 290};
constexpr POINT kNoAt{430, 290};

TEST_F(ModalConfirmTest, AnswersFollowTheClickedButton) {
    WriteYesNoPictures();
    RunBody([this](CGame& game) {
        struct Case {
            bool quit;
            POINT click;
            bool answer;
        };
        for (const Case& c :
             {Case{true, kYesAt, true}, Case{false, kNoAt, false}, Case{false, kYesAt, true}}) {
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

// The game ends through an open question as it does between questions: at the frame limit, or
// on a close the player confirms in the close's own message box; the question then counts as
// not answered. A close answered no leaves the question open for the player to answer.
TEST_F(ModalConfirmTest, TheGameEndsThroughAnOpenQuestion) {
    WriteYesNoPictures();
    constexpr uint64_t kLimit = 80;
    struct Case {
        bool quit;
        uint64_t closeAfter;  // frames after the question is asked; 0: no close
        bool closeAnswer;
        bool answer;
        bool runsToLimit;
    };
    for (const Case& c : {Case{true, 0, false, false, true}, Case{false, 0, false, false, true},
                          Case{true, 20, true, false, false}, Case{false, 20, false, true, true}}) {
        SCOPED_TRACE(testing::Message() << "quit " << c.quit << ", close " << c.closeAfter);
        const size_t boxes = m_Host.GetMessageBoxes().size();
        int answer = -1;
        menu_test::FrameHook hook;
        hook.m_Limit = kLimit;
        hook.m_OnFrame = [&](CGame& game, uint64_t frame) {
            if (frame != 5) return;
            const uint64_t now = m_Host.GetFrame();
            // Without a close, one confirmed long after the limit stands for a stalled run.
            const uint64_t closeAt = now + (c.closeAfter ? c.closeAfter : 10 * kLimit);
            m_Host.Inject(closeAt,
                          Valued(Kind::MessageBoxAnswer, c.closeAfter ? c.closeAnswer : 1));
            m_Host.Inject(closeAt, Valued(Kind::Close, 0));
            if (c.closeAfter && !c.closeAnswer) ClickAt(closeAt + 20, kYesAt.x, kYesAt.y);
            answer = c.quit ? game.AskQuit() : game.AskConfirm();
        };
        RunGame(hook);
        EXPECT_EQ(answer, int(c.answer));
        EXPECT_EQ(hook.m_Frames == kLimit, c.runsToLimit) << hook.m_Frames << " frames";
        EXPECT_EQ(m_Host.GetMessageBoxes().size() - boxes, c.closeAfter ? 1u : 0u);
    }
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
