#include <gtest/gtest.h>

#include <vector>

#include "file/file.h"
#include "game/play/script_runner.h"
#include "platform/virtual_keys.h"
#include "script/read_record.h"
#include "unit/game/play_fixture.h"

namespace {

using play_test::PlaySceneTest;

// A two-scene story: music and a background in the first scene, one message in the second.
class StoryTest : public PlaySceneTest {
protected:
    void SetUp() override {
        PlaySceneTest::SetUp();
        Script("cfg\\flow\\0.txt", R"(
            PlayScene scene="scn\a.txt"
            PlayScene scene="scn\b.txt"
        )");
        Script("scn\\a.txt", R"(
            Background image="bg\a.bmp"
            PlayMusic channel=0 file="bgm\m.wav" volume=80
            Transition type=1 time=100
            Message name="Aya" text="one"
            Message name="Aya" text="two"
        )");
        Script("scn\\b.txt", R"(
            Message name="Ken" text="three"
        )");
        m_Data.Picture("bg\\a.bmp", 800, 600, 0x224466);
        m_Data.Sound("bgm\\m.wav", 1000);
    }

    // The text shown whole when it first waits for a click; empty otherwise.
    static std::string WaitingText(CGame& game) {
        CMessageBox& box = PlayScene(game).GetMessageBox();
        return box.IsActive() && box.IsIconVisible() ? box.GetText() : std::string();
    }

    // Clicks each message away as soon as it waits; returns the texts in order.
    std::vector<std::string> ClickThrough(uint64_t frames, const Setup& setup = {},
                                          const Each& also = {}) {
        std::vector<std::string> shown;
        Play(frames, setup, [&](CGame& game, uint64_t frame) {
            const std::string text = WaitingText(game);
            if (!text.empty() && (shown.empty() || shown.back() != text)) {
                shown.push_back(text);
                ClickNext();
            }
            if (also) also(game, frame);
        });
        return shown;
    }
};

void TextAtOnce(CGame& game) {
    game.GetConfigStore().Int(3) = 2;
}

TEST_F(StoryTest, NewPlayRunsTheFlowThroughItsScenesAndEndsTheStory) {
    bool checkedThree = false;
    int lastScene = 0;
    const auto shown = ClickThrough(400, TextAtOnce, [&](CGame& game, uint64_t) {
        lastScene = game.GetSceneManager().GetSceneId();
        if (WaitingText(game) != "three" || checkedThree) return;
        checkedThree = true;
        EXPECT_EQ(game.GetPlayStore().Str(0), "cfg\\flow\\0.txt");
        EXPECT_EQ(game.GetPlayStore().Str(1), "scn\\b.txt");
        EXPECT_EQ(L(game, 145), 1);
        EXPECT_EQ(L(game, 106), 1);  // the music of scene a still loops
        EXPECT_EQ(L(game, 110), 80);
        EXPECT_EQ(L(game, 100), 1);
        EXPECT_EQ(game.GetPlayStore().Str(2), "bg\\a.bmp");
        EXPECT_EQ(L(game, 141), 3);  // the message just executed
        EXPECT_EQ(PlayScene(game).GetBacklog().GetCount(), 3u);
    });
    EXPECT_EQ(shown, (std::vector<std::string>{"one", "two", "three"}));
    EXPECT_TRUE(checkedThree);
    // The story is over: the boot sequence again, the current-play store cleared.
    EXPECT_NE(lastScene, 19);
    CReadRecord record;
    record.Open("scn\\a.txt");
    for (uint32_t id : {3u, 4u, 5u, 6u, 7u}) EXPECT_TRUE(record.Contains(id)) << id;
}

TEST_F(StoryTest, AClickFirstShowsTheWholeTextThenTakesItAway) {
    std::vector<int> states;
    Play(120, {}, [&](CGame& game, uint64_t) {
        CMessageBox& box = PlayScene(game).GetMessageBox();
        if (box.GetText() != "one") return;
        if (box.IsShowing() && states.empty()) {
            states.push_back(1);
            ClickNext();
        } else if (!box.IsShowing() && states.size() == 1) {
            states.push_back(2);
            ClickNext();
        }
    });
    ASSERT_EQ(states.size(), 2u);
}

TEST_F(StoryTest, SkippingReadTextOnlyStopsBeforeUnreadText) {
    // Everything up to "one" was read in an earlier play; "two" never was.
    std::vector<uint8_t> record = {4, 0, 0, 0, 3, 0, 0, 0, 4, 0, 0, 0, 5, 0, 0, 0, 6, 0, 0, 0};
    m_Data.File("save\\read\\scn\\a.txt", record);
    for (int32_t readOnly : {1, 0}) {
        std::string onScreen;
        KeyDown(m_Host.GetFrame(), VK_CONTROL);
        Play(
            200, [&](CGame& game) { game.GetConfigStore().Int(5) = readOnly; },
            [&](CGame& game, uint64_t) {
                if (game.GetSceneManager().GetSceneId() != 19) return;
                const std::string text = PlayScene(game).GetMessageBox().GetText();
                if (!text.empty()) onScreen = text;
            });
        EXPECT_EQ(onScreen, readOnly ? "one" : "three") << readOnly;
        m_Host.Inject(m_Host.GetFrame(), Key(VK_CONTROL, false));
    }
}

TEST_F(StoryTest, ALoadedSaveShowsTheSameMessageAndResumesTheMusic) {
    CVariableStore saved;
    ClickThrough(300, TextAtOnce, [&](CGame& game, uint64_t) {
        if (WaitingText(game) == "two" && saved.GetIntCount() == 0) saved = game.GetPlayStore();
    });
    ASSERT_EQ(saved.GetIntCount(), 1000);
    saved.Int(150) = 1;  // what the save screen stamps into a slot

    bool checked = false;
    Play(
        40, [&](CGame& game) { game.GetPlayStore() = saved; },
        [&](CGame& game, uint64_t frame) {
            if (frame != 40) return;
            CPlayScene& play = PlayScene(game);
            EXPECT_EQ(play.GetMessageBox().GetText(), "two");
            EXPECT_TRUE(play.GetStageLayers().GetCompositor().GetLayer(0).IsValid());
            EXPECT_TRUE(play.GetStageSound().IsPlaying(0));
            EXPECT_EQ(L(game, 106), 1);
            checked = true;
        });
    EXPECT_TRUE(checked);
}

TEST_F(StoryTest, AutoModeWaitsForTheVoiceToEnd) {
    Script("scn\\a.txt", R"(
        Message text="hello" voice="voice\v.wav" volume=100
        Message text="after the voice"
        Message text="after the delay"
    )");
    m_Data.Sound("voice\\v.wav", 3000);
    std::vector<uint64_t> appeared;
    Play(
        600,
        [](CGame& game) {
            TextAtOnce(game);
            game.GetConfigStore().Int(4) = 1;  // n + 60 frames
            game.GetPlayStore().Int(149) = 1;  // auto mode
        },
        [&](CGame& game, uint64_t frame) {
            // Every message adds a backlog entry when it starts.
            const size_t count = PlayScene(game).GetBacklog().GetCount();
            if (count > appeared.size()) appeared.push_back(frame);
        });
    ASSERT_GE(appeared.size(), 3u);
    // The voice lasts 180 frames, longer than the 65-frame delay of "hello".
    EXPECT_GE(appeared[1] - appeared[0], 180u);
    EXPECT_LE(appeared[1] - appeared[0], 190u);
    // Without a voice, the delay alone: 15 bytes + 60 frames.
    EXPECT_GE(appeared[2] - appeared[1], 75u);
    EXPECT_LE(appeared[2] - appeared[1], 78u);
}

TEST_F(StoryTest, BadInputIsReportedAndThePlayGoesOn) {
    Script("cfg\\flow\\0.txt", R"(
        If condition="VAR[1==1" target=@99
        Choice
        PlayScene scene="scn\bad.txt"
        If condition="1" target=@99
        PlayScene scene="scn\never.txt"
    )");
    Script("scn\\bad.txt", R"(
        Background image="bg\missing.bmp"
        PlayMusic channel=0 file="bgm\missing.ogg"
        Kind.57 num[0]=1
        Character position=1 image="ch\missing.bmp"
        Transition type=1 time=100
        Message text="still here"
    )");
    Script("scn\\never.txt", R"(
        Message text="never"
    )");
    int lastScene = 0;
    const auto shown = ClickThrough(300, TextAtOnce, [&](CGame& game, uint64_t) {
        lastScene = game.GetSceneManager().GetSceneId();
    });
    EXPECT_EQ(shown, (std::vector<std::string>{"still here"}));
    EXPECT_NE(lastScene, 19);
}

TEST_F(StoryTest, PicturesAheadAreLoadedWhileALineWaits) {
    Script("scn\\a.txt", R"(
        Message text="wait"
        Background image="bg\a.bmp"
        Transition type=1 time=100
    )");
    bool checked = false;
    Play(60, TextAtOnce, [&](CGame& game, uint64_t) {
        if (checked || WaitingText(game) != "wait") return;
        CLayerCompositor& compositor = PlayScene(game).GetStageLayers().GetCompositor();
        // Asked for already, though not shown yet.
        EXPECT_TRUE(compositor.IsPrefetched("bg\\a.bmp"));
        EXPECT_FALSE(compositor.IsPrefetched("bg\\other.bmp"));
        EXPECT_FALSE(compositor.GetLayer(0).IsValid());
        checked = true;
    });
    EXPECT_TRUE(checked);
}

// Loading the pictures ahead costs the script no frame: the first frame a text is on screen,
// and the frames a skip takes, are the same with the pictures to come as without them.
class LookAheadTest : public PlaySceneTest {
protected:
    void SetUp() override {
        PlaySceneTest::SetUp();
        Script("cfg\\flow\\0.txt", R"(PlayScene scene="scn\a.txt")");
        // More pictures than the stage keeps, so that they are loaded again and again.
        for (int i = 0; i < kPictures; ++i)
            m_Data.Picture("bg\\" + std::to_string(i) + ".bmp", 200, 150, 0x081018u * uint32_t(i));
    }
    static constexpr int kPictures = 20;
    static std::string Background(int i) {
        return "Background image=\"bg\\" + std::to_string(i % kPictures) + ".bmp\"\n";
    }
    // The frame on which the message's text first shows.
    uint64_t FirstTextFrame() {
        uint64_t first = 0;
        Play(60, TextAtOnce, [&](CGame& game, uint64_t frame) {
            if (!first && PlayScene(game).GetMessageBox().GetText() == "first") first = frame;
        });
        return first;
    }
    // Frames from the start until the story is over, skipping all the way (Control held).
    uint64_t SkipFrames() {
        uint64_t last = 0;
        KeyDown(m_Host.GetFrame(), VK_CONTROL);
        Play(
            4000, [](CGame& game) { game.GetConfigStore().Int(5) = 0; },
            [&](CGame& game, uint64_t frame) {
                if (game.GetSceneManager().GetSceneId() == 19) last = frame;
            });
        m_Host.Inject(m_Host.GetFrame(), Key(VK_CONTROL, false));
        return last;
    }
};

TEST_F(LookAheadTest, TheFirstTextShowsOnTheSameFrameWithPicturesAhead) {
    Script("scn\\a.txt", "Message text=\"first\"\n");
    const uint64_t alone = FirstTextFrame();
    std::string scene = "Message text=\"first\"\n";
    for (int i = 0; i < 8; ++i) scene += Background(i);
    scene += "Transition type=1 time=100\n";
    Script("scn\\a.txt", scene);
    EXPECT_GT(alone, 0u);
    EXPECT_EQ(FirstTextFrame(), alone);
}

TEST_F(LookAheadTest, SkippingIsNoSlowerForABackgroundEveryFiveLines) {
    // 1,000 lines, with a transition every five: once with a new background each time.
    std::string plain, pictures;
    for (int line = 0; line < 1000; ++line) {
        if (line % 5 == 0) {
            pictures += Background(line / 5);
            plain += "Transition type=1 time=100\n";
            pictures += "Transition type=1 time=100\n";
        }
        const std::string message = "Message text=\"line " + std::to_string(line) + "\"\n";
        plain += message;
        pictures += message;
    }
    Script("scn\\a.txt", plain);
    const uint64_t without = SkipFrames();
    Script("scn\\a.txt", pictures);
    const uint64_t with = SkipFrames();
    EXPECT_GT(without, 1000u);
    EXPECT_EQ(with, without);
}

TEST_F(StoryTest, TheFrameSkipButtonTurnsSkipModeOn) {
    // The frame's buttons: strips of five 40 x 40 looks; the skip button stands at (655, 529).
    for (int i = 0; i < 7; ++i) {
        m_Data.Picture("obj\\h_001_00" + std::to_string(i) + ".bmp", 40, 200, 0x808080);
    }
    std::vector<std::string> seen;
    bool clicked = false;
    int32_t skipMode = 0;
    Play(200, {}, [&](CGame& game, uint64_t) {
        const std::string text = PlayScene(game).GetMessageBox().GetText();
        if (!text.empty() && (seen.empty() || seen.back() != text)) seen.push_back(text);
        if (!clicked && text == "one" && !game.GetScreenTransition().IsActive()) {
            Click(m_Host.GetFrame() + 1, 665, 539);
            clicked = true;
        }
        skipMode = std::max(skipMode, L(game, 148));
    });
    EXPECT_EQ(skipMode, 1);
    // No click but the button's: skip mode took the story on by itself.
    EXPECT_EQ(seen, (std::vector<std::string>{"one", "two", "three"}));
}

TEST_F(StoryTest, TheWheelPagesTheBacklogUpToFiveStepsAFrame) {
    std::string scene;
    for (int i = 0; i < 8; ++i) scene += "Message text=\"m" + std::to_string(i) + "\"\n";
    Script("scn\\a.txt", scene);
    int step = 0;
    std::string clicked;
    uint64_t clickFrame = 0;
    Play(300, TextAtOnce, [&](CGame& game, uint64_t frame) {
        CPlayScene& play = PlayScene(game);
        CBacklog& backlog = play.GetBacklog();
        const std::string text = WaitingText(game);
        if (step == 0 && !text.empty() && text != "m7" && text != clicked) {
            clicked = text;
            ClickNext();
        } else if (step == 0 && text == "m7") {
            WheelNext(-9);
            step = 1;
        } else if (step == 1) {
            // In at the entry before the message on screen, then four more steps back.
            EXPECT_TRUE(backlog.IsViewing());
            EXPECT_EQ(backlog.GetIndex(), 5u);
            EXPECT_EQ(backlog.GetEntry(5)->text, "m2");
            WheelNext(2);
            step = 2;
        } else if (step == 2) {
            EXPECT_EQ(backlog.GetIndex(), 3u);
            ClickNext();
            clickFrame = frame;
            step = 3;
        } else if (step == 3 && frame == clickFrame + 2) {
            EXPECT_FALSE(backlog.IsViewing());
            EXPECT_EQ(play.GetMessageBox().GetText(), "m7");
            step = 4;
        }
    });
    EXPECT_EQ(step, 4);
}

}  // namespace
