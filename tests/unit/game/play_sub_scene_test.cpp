/*
 * Tests the play scene's sub-scenes and flow control end to end: choices and their remembered
 * history, replays between labelled begin and end points, what cancel does, flow-call nesting, and
 * the day counter and ending interludes. A direct unit test of the screen shake closes the file.
 * Each fixture writes its scripts in SetUp, and a test body may overwrite one before Play. Several
 * tests call Play more than once; each run starts a fresh game over the same data folder and host.
 * Frame callbacks watch the game and inject input for the next frame.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/play/choice_scene.h"
#include "game/play/day_counter_scene.h"
#include "game/play/ending_scene.h"
#include "game/play/screen_shake.h"
#include "game/play/script_runner.h"
#include "platform/virtual_keys.h"
#include "script/choice_history.h"
#include "unit/game/play_fixture.h"

namespace {

using play_test::PlaySceneTest;

// Returns the current sub-scene cast to Scene, or null when none is running or it has another
// type.
template <class Scene>
Scene* SubScene(CGame& game) {
    return dynamic_cast<Scene*>(game.GetPlayScene()->GetSubScenes().GetScene());
}

// The text on screen once it waits for a click, or empty.
std::string Waiting(CGame& game) {
    CMessageBox& box = game.GetPlayScene()->GetMessageBox();
    return box.IsActive() && box.IsIconVisible() ? box.GetText() : std::string();
}

// Sets configuration value 3 to 2 before a run; most tests here pass it as setup or call it from
// setup.
void TextAtOnce(CGame& game) {
    game.GetConfigStore().Int(3) = 2;
}

class ChoiceTest : public PlaySceneTest {
protected:
    void SetUp() override {
        PlaySceneTest::SetUp();
        // The labels let the If jump to @6 and key the choice history by the choice command's
        // label, 3.
        Script("cfg\\flow\\0.txt", R"(
            @1 Comment
            @3 Choice choice0="Go left" choice1="Go right" choice2="Stay"
            @4 If condition="VAR[10]==1" target=@6
            @5 PlayScene scene="scn\left.txt" next=none
            @6 PlayScene scene="scn\right.txt" next=none
        )");
        Script("scn\\left.txt", "Message text=\"left\"");
        Script("scn\\right.txt", "Message text=\"right\"");
    }
};

TEST_F(ChoiceTest, APickedOptionIsRememberedAndBranchesTheFlow) {
    bool clicked = false;
    std::string reached;
    Play(200, TextAtOnce, [&](CGame& game, uint64_t) {
        CChoiceScene* choice = SubScene<CChoiceScene>(game);
        if (choice && !clicked && !game.GetScreenTransition().IsActive()) {
            EXPECT_EQ(choice->GetRows().GetRows().size(), 3u);
            // Rows start at y 151 and are 38 apart, since the replay test's third row is 76 below
            // the first. So 151 + 38 + 10 lands inside the second row, Go right.
            Click(m_Host.GetFrame() + 1, 300, 151 + 38 + 10);  // the second row
            clicked = true;
        }
        // Keeps the last waiting text, so the result names the scene the branch ended in.
        if (!Waiting(game).empty()) reached = Waiting(game);
    });
    // Reaching right means the If at @4 took its jump to @6.
    EXPECT_EQ(reached, "right");
    CChoiceHistory history;
    // Reads the history back from storage, so the pick must have been stored during the run.
    history.Load();
    EXPECT_TRUE(history.Contains(3, "Go right"));
    EXPECT_FALSE(history.Contains(3, "Go left"));
}

TEST_F(ChoiceTest, AReplayOffersOnlyTheOptionsPickedBefore) {
    Script("cfg\\flow\\0.txt", R"(
        @1 Comment
        @2 ReplayPoint num[0]=1 num[1]=2
        @3 Choice choice0="Go left" choice1="Go right" choice2="Stay"
        @4 PlayScene scene="scn\left.txt"
    )");
    std::vector<POINT> rows;
    Play(
        60,
        [](CGame& game) {
            // Only Go left and Stay count as picked before; Go right never was.
            game.GetChoiceHistory().Add(3, "Go left");
            game.GetChoiceHistory().Add(3, "Stay");
            // Play value 147 and configuration 18 and 19 are set as StartReplay sets them; 1 and 2
            // are the ReplayPoint's numbers.
            game.GetPlayStore().Int(147) = 1;
            game.GetConfigStore().Int(18) = 1;
            game.GetConfigStore().Int(19) = 2;
        },
        [&](CGame& game, uint64_t) {
            if (CChoiceScene* choice = SubScene<CChoiceScene>(game))
                rows = choice->GetRows().GetRows();
        });
    ASSERT_EQ(rows.size(), 3u);
    // The unpicked row moves to (-5000, -5000) while the others keep their places, so Stay stays
    // 76 below the first row instead of moving up.
    EXPECT_EQ(rows[0], (POINT{156, 151}));
    EXPECT_EQ(rows[1], (POINT{-5000, -5000}));
    EXPECT_EQ(rows[2], (POINT{156, 151 + 76}));
}

// A replayed scene: the flow's replay point (1, 2) plays scn\r.txt from the message its
// begin point names to the one its end point names, then returns to the caller.
class ReplayTest : public PlaySceneTest {
protected:
    void SetUp() override {
        PlaySceneTest::SetUp();
        Script("cfg\\flow\\0.txt", R"(
            PlayScene scene="scn\other.txt"
            ReplayPoint num[0]=1 num[1]=2
            PlayScene scene="scn\r.txt"
            ReplayEnd
            PlayScene scene="scn\other.txt"
        )");
        Script("scn\\other.txt", "Message text=\"other\"");
        Script("scn\\r.txt", R"(
            Message text="first"
            Message text="second"
            Message text="third"
            Message text="fourth"
        )");
        Script("cfg\\playview\\r.txt", R"(
            Comment.1 point="BeginPoint" next=begin
            Comment.1 point="EndPoint" next=end
            begin: Message text="second" next=none
            end: Message text="third" next=none
        )");
        // Replay entry 5 of category 1 has the key 2: the replay point's two numbers.
        m_Data.File("cfg\\playview2.txt", {'5', ' ', 't', '.', 'b', 'm', 'p', ' ', '2', '\n'});
    }
    // Configuration 18 and 19 take the replay point's two numbers, 1 and 2.
    static void StartReplay(CGame& game) {
        TextAtOnce(game);
        game.GetPlayStore().Int(147) = 1;
        game.GetConfigStore().Int(18) = 1;
        game.GetConfigStore().Int(19) = 2;
    }
};

TEST_F(ReplayTest, PlaysFromTheBeginPointToTheEndPointAndReturns) {
    std::vector<std::string> shown;
    int scene = 0;
    int32_t unlocked = 0, replayMode = -1;
    Play(200, StartReplay, [&](CGame& game, uint64_t) {
        const std::string text = Waiting(game);
        // Each new waiting text is recorded once and clicked away on the next frame.
        if (!text.empty() && (shown.empty() || shown.back() != text)) {
            shown.push_back(text);
            ClickNext();
        }
        scene = game.GetSceneManager().GetSceneId();
        // These are read every frame, so the checks below see the values of the run's last frame.
        unlocked = game.GetConfigStore().Int(55);
        replayMode = game.GetPlayStore().Int(147);
    });
    EXPECT_EQ(shown, (std::vector<std::string>{"second", "third"}));
    EXPECT_EQ(scene, -1);  // returned to whoever started the replay (nobody here)
    EXPECT_EQ(unlocked, 1);
    EXPECT_EQ(replayMode, 0);
}

TEST_F(ReplayTest, CancelOpensTheMenuThatConfiguration14Names) {
    struct Case {
        int32_t setting;
        bool replay;
        int scene;  // the scene current after a right click on a message
    };
    // Setting 2 depends on whether a replay runs (9 outside, 19 inside); 3 gives 15 either way,
    // and 1 keeps scene 19.
    const Case cases[] = {{2, false, 9}, {3, false, 15}, {4, false, 10}, {5, false, 9},
                          {2, true, 19}, {3, true, 15},  {1, false, 19}};
    for (const Case& c : cases) {
        bool clicked = false;
        int scene = 0;
        // Each case is its own 80-frame run over the same data folder and host.
        Play(
            80,
            [&](CGame& game) {
                if (c.replay) StartReplay(game);
                TextAtOnce(game);
                game.GetConfigStore().Int(14) = c.setting;
            },
            [&](CGame& game, uint64_t) {
                if (!clicked && !Waiting(game).empty() && !game.GetScreenTransition().IsActive()) {
                    RightClickNext();
                    clicked = true;
                }
                scene = game.GetSceneManager().GetSceneId();
            });
        EXPECT_TRUE(clicked) << c.setting;
        EXPECT_EQ(scene, c.scene) << c.setting << (c.replay ? " in replay" : "");
    }
}

TEST_F(ReplayTest, CancelHidesTheWindowAndAClickShowsItAgain) {
    int step = 0;
    uint64_t at = 0;
    Play(120, TextAtOnce, [&](CGame& game, uint64_t frame) {
        CPlayScene& play = *game.GetPlayScene();
        if (step == 0 && !Waiting(game).empty() && !game.GetScreenTransition().IsActive()) {
            RightClickNext();
            at = frame;
            step = 1;
        } else if (step == 1 && frame == at + 3) {
            EXPECT_TRUE(play.GetRunner().IsWindowHidden());
            // Hidden means the frame is off the view and the message box is inactive, not only a
            // flag in the runner.
            EXPECT_FALSE(play.GetView().Contains(&play.GetFrame()));
            EXPECT_FALSE(play.GetMessageBox().IsActive());
            ClickNext();
            step = 2;
        } else if (step == 2 && frame == at + 6) {
            EXPECT_FALSE(play.GetRunner().IsWindowHidden());
            EXPECT_TRUE(play.GetMessageBox().IsActive());
            EXPECT_EQ(play.GetMessageBox().GetText(), "other");  // still the same message
            step = 3;
        }
    });
    EXPECT_EQ(step, 3);
}

TEST_F(PlaySceneTest, FlowCallsNestTwentyDeepAndNoDeeper) {
    // The flow calls itself before playing anything, so each call nests one level deeper. The
    // PlayScene line is reached once the limit stops the calls.
    Script("cfg\\flow\\0.txt", R"(
        CallFlow flow="cfg\flow\0.txt"
        PlayScene scene="scn\a.txt"
    )");
    Script("scn\\a.txt", "Message text=\"deep\"");
    int32_t depth = -1;
    std::string bottom;
    Play(40, TextAtOnce, [&](CGame& game, uint64_t) {
        // Records only the first time "deep" waits; depth starts at -1 to mark it as not yet seen.
        if (Waiting(game) != "deep" || depth >= 0) return;
        // Play value 142 is checked as the nesting depth, 20, and string 99 as the flow file at
        // the bottom.
        depth = game.GetPlayStore().Int(142);
        bottom = game.GetPlayStore().Str(99);
    });
    EXPECT_EQ(depth, 20);
    EXPECT_EQ(bottom, "cfg\\flow\\0.txt");
}

class InterludeTest : public PlaySceneTest {
protected:
    void SetUp() override {
        PlaySceneTest::SetUp();
        Script("scn\\a.txt", "Message text=\"after\"");
    }
    // Frames from the start until the message after the interlude waits.
    uint64_t FramesUntilAfter(const Setup& setup, const Each& also = {}) {
        // Stays 0 if "after" never waits within the 600 frames.
        uint64_t reached = 0;
        Play(600, setup, [&](CGame& game, uint64_t frame) {
            if (!reached && Waiting(game) == "after") reached = frame;
            if (also) also(game, frame);
        });
        return reached;
    }
};

TEST_F(InterludeTest, DayCounterShowsTheNextDayAndSkippingCutsItShort) {
    Script("cfg\\flow\\0.txt", R"(
        DayCounter
        PlayScene scene="scn\a.txt"
    )");
    int shownDay = 0;
    const uint64_t full = FramesUntilAfter(
        [](CGame& game) {
            TextAtOnce(game);
            // With play value 61 set to 7, the counter is expected to show day 8.
            game.GetPlayStore().Int(61) = 7;
        },
        [&](CGame& game, uint64_t) {
            if (auto* counter = SubScene<CDayCounterScene>(game)) shownDay = counter->GetShownDay();
        });
    EXPECT_EQ(shownDay, 8);
    // The crossfade in, 40 frames of fading in, 300 held, 30 fading to black.
    EXPECT_GT(full, 30u + 40 + 300 + 30);
    // Control is held for the whole second run and released afterwards, because the host and its
    // key state carry across runs.
    KeyDown(m_Host.GetFrame(), VK_CONTROL);
    // This run sets only configuration 3, not play value 61.
    const uint64_t skipped = FramesUntilAfter(TextAtOnce);
    m_Host.Inject(m_Host.GetFrame(), Key(VK_CONTROL, false));
    EXPECT_LT(skipped, 30u + 40 + 30 + 20);
}

TEST_F(InterludeTest, TheEndingCanBeCutShortOnlyOnceSeen) {
    Script("cfg\\flow\\0.txt", R"(
        ImageSequence
        PlayScene scene="scn\a.txt"
    )");
    // Configuration 17 is 0 in the first run and 1 in the second.
    for (int32_t seen : {0, 1}) {
        int32_t seenAfter = -1;
        const uint64_t reached = FramesUntilAfter(
            [&](CGame& game) {
                TextAtOnce(game);
                game.GetConfigStore().Int(17) = seen;
            },
            [&](CGame& game, uint64_t frame) {
                // Right clicks every 20 frames while the ending runs; only the run with
                // configuration 17 set reaches "after" within 120 frames.
                if (frame % 20 == 0 && SubScene<CEndingScene>(game)) RightClickNext();
                // The check below requires the flag to come out as it went in, in both runs.
                seenAfter = game.GetConfigStore().Int(17);
            });
        if (seen) {
            EXPECT_GT(reached, 0u);
            EXPECT_LT(reached, 120u);
        } else {
            EXPECT_EQ(reached, 0u);  // 600 frames are not enough for the whole ending
        }
        EXPECT_EQ(seenAfter, seen);
    }
}

TEST_F(InterludeTest, TheEndingsOpeningFadesInWithoutItsRulePicture) {
    Script("cfg\\flow\\0.txt", "ImageSequence");
    // The revealed picture, without the rule picture that shapes its reveal.
    m_Data.Picture("obj\\k_004_004.bmp", 100, 100, 0xC02020);
    std::vector<uint8_t> shown;  // red inside the picture, each frame until it is whole
    Play(120, TextAtOnce, [&](CGame& game, uint64_t) {
        // Stops sampling once the value 0xC0 appears, so the last sample is the first whole frame.
        if (!SubScene<CEndingScene>(game) || (!shown.empty() && shown.back() == 0xC0)) return;
        SIZE size{};
        const std::vector<uint8_t> rgb = m_Host.GetFrameRgb(&size);
        // Takes the first byte of the pixel at row 200, column 300 of the frame, one sample per
        // frame.
        shown.push_back(rgb[(size_t(200) * size_t(size.cx) + 300) * 3]);
    });
    // From the grey back (0x32) up to the whole picture, one way.
    ASSERT_FALSE(shown.empty());
    EXPECT_LE(shown.front(), 0x32);
    EXPECT_EQ(shown.back(), 0xC0);
    EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end()));
    EXPECT_GT(shown.size(), 40u) << "a fade, not a cut";
}

TEST(ScreenShake, JerksOrSwingsAndStopsAtARestPoint) {
    struct Case {
        int type;
        std::vector<POINT> offsets;  // after each frame
    };
    // Types 0 and 1 move 2 pixels along x and y respectively.
    const Case cases[] = {
        {0, {{2, 0}, {2, 0}, {0, 0}}},
        {1, {{0, 2}, {0, 2}, {0, 0}}},
    };
    for (const Case& c : cases) {
        CScreenShake shake;
        shake.Start(c.type);
        for (size_t i = 0; i < c.offsets.size(); ++i) {
            // Stops at the next rest point: the swing back to the counter's start.
            if (i == 1) shake.RequestStop();
            // With the stop requested before the second step, that step still shows the offset,
            // and the third reaches rest at (0, 0).
            shake.Step();
            EXPECT_EQ(shake.GetOffset(), c.offsets[i]) << c.type << " frame " << i;
        }
        EXPECT_FALSE(shake.IsActive());
    }
    // The waves swing 32 pixels each way over 16 changes (a change every second frame).
    for (int type : {2, 3}) {
        CScreenShake shake;
        shake.Start(type);
        // The stop is requested at once, so the wave runs to its rest point: 31 steps, touching
        // +32 and -32.
        shake.RequestStop();
        int32_t largest = 0, smallest = 0, frames = 0;
        // The 100-frame cap ends the loop if the shake never stops.
        while (shake.IsActive() && frames < 100) {
            shake.Step();
            ++frames;
            const int32_t v = type == 2 ? shake.GetOffset().x : shake.GetOffset().y;
            largest = std::max(largest, v);
            smallest = std::min(smallest, v);
        }
        EXPECT_EQ(largest, 32) << type;
        EXPECT_EQ(smallest, -32) << type;
        EXPECT_EQ(frames, 31) << type;
    }
}

}  // namespace
