/*
 * Runs the whole game application on a headless host to check configuration defaults, the window,
 * display-mode switching, close confirmation, frame pacing while inactive or idle, decide and
 * cancel input per scene, the bridge scene's crossfade and the statistics overlay. TestGameApp
 * swaps the main loop for a test body that gets a fresh CGame on the window thread, while
 * FrameLimit watches a normal run, applying settings when the game starts and forcing a close
 * after a set number of frames. GameTest points saves at a per-process temporary folder and
 * releases the host's clock in SetUp; RunApp then runs the app and waits for every registered
 * thread before the test checks results.
 */
#include "game/game.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <functional>

#include "app/app_base.h"
#include "app/app_manager.h"
#include "app/thread_registry.h"
#include "game/game_app.h"
#include "game/game_observer.h"
#include "game/game_scene_factory.h"
#include "platform/file_system.h"
#include "platform/text/encoding.h"
#include "platform/virtual_keys.h"
#include "unit/app/host_fixture.h"

namespace {

using Kind = platform::InputEvent::Kind;

// Runs a test body with the game object on the window thread instead of the main loop.
class TestGameApp : public CGameApp {
public:
    using CGameApp::CGameApp;
    using CGameApp::ConfirmClose;

    // Left empty, the normal main loop runs; tests that drive the game by hand set it before Run.
    std::function<void(CGame&)> m_Body;

    void Main() override {
        if (!m_Body) return CGameApp::Main();
        // The game exists only while the body runs on this thread; when the body returns, Main
        // ends and so does the run.
        CGame game;
        m_Body(game);
    }
};

// Sets the game up from OnGameStarted and ends the run after a number of frames.
class FrameLimit : public IGameObserver {
public:
    std::function<void(CGame&)> m_OnStart;
    // The count is pre-incremented from 0, so it never equals a limit of 0 and such an observer
    // never closes the game.
    uint64_t m_Limit = 0;
    bool m_NeedsEveryFrame = false;
    // Atomic because OnFrameEnded counts on the window thread while the test thread reads the
    // total.
    std::atomic<uint64_t> m_Frames{0};

    // True makes the game wake once a frame instead of sleeping through still frames, as the idle
    // test checks.
    bool NeedsEveryFrame() override { return m_NeedsEveryFrame; }

    void OnGameStarted(CGame& game) override {
        if (m_OnStart) m_OnStart(game);
    }
    void OnFrameEnded(CGame& game) override {
        // Pre-increment makes the first frame 1, so a limit of N closes the game during frame N.
        if (++m_Frames == m_Limit) game.ForceClose();
    }
};

class GameTest : public HostFixture {
protected:
    void SetUp() override {
        // The process id keeps test processes that run side by side from sharing a save folder;
        // TearDown deletes it.
        m_SaveFolder = std::filesystem::temp_directory_path() /
                       ("korvane_game_test_" + std::to_string(::getpid()));
        std::filesystem::create_directories(m_SaveFolder);
        platform::SetSaveFolder(m_SaveFolder.string());
        // Each run's window thread drives time, so the clock is released before any app starts.
        ReleaseClock();
    }
    void TearDown() override {
        platform::SetSaveFolder("");
        std::filesystem::remove_all(m_SaveFolder);
    }
    // Runs the application to its end on its window thread.
    void RunApp(CGameApp& app) {
        // Set before Run so the end of this app does not also quit all applications.
        app.SetQuitAllOnExit(false);
        ASSERT_TRUE(app.Run());
        // Waiting on every registered thread means the game and its observer have stopped before
        // the test reads their counters.
        CThreadRegistry::GetInstance().WaitAll();
    }
    void RunBody(std::function<void(CGame&)> body) {
        TestGameApp app;
        app.m_Body = std::move(body);
        RunApp(app);
    }

    std::filesystem::path m_SaveFolder;
};

TEST_F(GameTest, FreshConfigurationHasTheDefaults) {
    RunBody([](CGame& game) {
        CVariableStore& config = game.GetConfigStore();
        // Every one of the fifteen slots is compared, so a changed default anywhere in this range
        // must change here too.
        const int32_t expected[] = {0, 1, 1, 1, 1, 0, 80, 100, 100, 100, 100, 100, 100, 100, 0};
        for (int i = 0; i < 15; ++i) EXPECT_EQ(config.Int(i), expected[i]) << i;
    });
}

TEST_F(GameTest, WindowHasTheGameTitleAndAMaximiseBox) {
    RunBody([](CGame& game) {
        const CWindowParams& params = game.GetApp()->GetWindow()->GetParams();
        EXPECT_EQ(params.m_Title, "Korvane Ver.1.01");
        EXPECT_TRUE(params.m_Style & WS_MAXIMIZEBOX);
        // The client area, not the outer window, is 800 by 600; the statistics test reads pixels
        // with this row width.
        EXPECT_EQ(game.GetApp()->GetWindow()->GetClientSize(), (SIZE{800, 600}));
    });
}

TEST_F(GameTest, ApplyConfigSwitchesToSupportedModesOnly) {
    // Only 16 and 32 bits are offered, so a 24-bit request must be refused.
    m_Host.SetSupportedDepths({16, 32});
    RunBody([this](CGame& game) {
        CVariableStore& config = game.GetConfigStore();
        config.Int(CGame::kConfigDisplayMode) = 24;  // not offered by this display
        game.ApplyConfig();
        EXPECT_FALSE(game.IsFullScreen());
        // A refused depth stays in the configuration as written; only the screen stays windowed.
        EXPECT_EQ(config.Int(CGame::kConfigDisplayMode), 24);

        config.Int(CGame::kConfigDisplayMode) = 32;
        game.ApplyConfig();
        // Checked on the host side as well as through the game's own flag.
        EXPECT_TRUE(m_Host.IsFullScreen(game.GetHWnd()));
        EXPECT_EQ(game.GetDisplayMode(), 32);

        // Zero stands for windowed mode, the value a restore also stores.
        config.Int(CGame::kConfigDisplayMode) = 0;
        game.ApplyConfig();
        EXPECT_FALSE(game.IsFullScreen());
    });
}

TEST_F(GameTest, WindowButtonSwitchIsStoredAsTheDisplayMode) {
    m_Host.SetDesktopBitsPerPixel(16);
    RunBody([this](CGame& game) {
        // Maximise from the system menu switches to full screen at the desktop depth, 16 here, and
        // restore writes 0 back.
        m_Host.SendMessage(game.GetHWnd(), WM_SYSCOMMAND, SC_MAXIMIZE, 0);
        EXPECT_EQ(game.GetConfigStore().Int(CGame::kConfigDisplayMode), 16);
        m_Host.SendMessage(game.GetHWnd(), WM_SYSCOMMAND, SC_RESTORE, 0);
        EXPECT_EQ(game.GetConfigStore().Int(CGame::kConfigDisplayMode), 0);
    });
}

TEST_F(GameTest, CloseWithoutConfirmationEndsAtOnce) {
    FrameLimit observer;
    observer.m_Limit = 600;
    observer.m_OnStart = [](CGame& game) {
        // Turned off in OnGameStarted, before the close injected at host frame 10 arrives, so no
        // box is shown.
        game.GetConfigStore().Int(CGame::kConfigQuitConfirmation) = 0;
    };
    m_Host.Inject(10, Valued(Kind::Close, 0));
    CGameApp app(&observer);
    RunApp(app);
    EXPECT_TRUE(m_Host.GetMessageBoxes().empty());
    // Far below the 600-frame limit, so the close at frame 10 itself ended the run.
    EXPECT_LT(observer.m_Frames, 20u);
}

TEST_F(GameTest, ConfirmationNoKeepsTheGameRunningAndYesEndsIt) {
    FrameLimit observer;
    observer.m_Limit = 600;
    // Each answer is queued just before the close that raises a box at the same host frame: the
    // box at frame 10 is answered no, the one at frame 50 yes.
    m_Host.Inject(10, Valued(Kind::MessageBoxAnswer, 0));
    m_Host.Inject(10, Valued(Kind::Close, 0));
    m_Host.Inject(50, Valued(Kind::MessageBoxAnswer, 1));
    m_Host.Inject(50, Valued(Kind::Close, 0));
    CGameApp app(&observer);
    RunApp(app);
    const auto boxes = m_Host.GetMessageBoxes();
    ASSERT_EQ(boxes.size(), 2u);
    // Texts are compared after conversion to Shift JIS, the form the game hands to the message
    // box.
    EXPECT_EQ(boxes[0].text, platform::Utf8ToSjis("ゲームを終了します。\nよろしいですか？"));
    EXPECT_EQ(boxes[0].caption, platform::Utf8ToSjis("終了確認"));
    EXPECT_EQ(boxes[0].type, MB_YESNO | MB_ICONINFORMATION);
    EXPECT_EQ(boxes[0].answer, IDNO);
    EXPECT_EQ(boxes[1].answer, IDYES);
    // The run went past the refused close at frame 10 and ended near the accepted one at frame 50;
    // the bounds allow a few frames between host and observer counts.
    EXPECT_GT(observer.m_Frames, 45u);
    EXPECT_LT(observer.m_Frames, 60u);
}

TEST_F(GameTest, ConfirmationWithoutAGameAlwaysAsks) {
    TestGameApp app;
    m_Host.SetMessageBoxPolicy(platform::HeadlessHost::MessageBoxPolicy::AlwaysYes);
    // No game client is registered, so ConfirmClose has no quit-confirmation setting to read and
    // asks anyway.
    EXPECT_EQ(CAppManager::GetInstance().GetClient(), nullptr);
    EXPECT_TRUE(app.ConfirmClose());
    m_Host.SetMessageBoxPolicy(platform::HeadlessHost::MessageBoxPolicy::AlwaysNo);
    EXPECT_FALSE(app.ConfirmClose());
    // One box for each ConfirmClose call.
    EXPECT_EQ(m_Host.GetMessageBoxes().size(), 2u);
}

TEST_F(GameTest, InactiveWindowNeitherMovesNorDrawsButKeepsThePace) {
    FrameLimit observer;
    observer.m_Limit = 120;
    // Deactivated at frame 30 and never reactivated, so at most about 30 of the 120 frames are
    // presented.
    m_Host.Inject(30, Valued(Kind::Activate, 0));
    CGameApp app(&observer);
    const uint32_t start = platform::GetClock().Now();
    RunApp(app);
    // Frames while inactive are not presented, but every frame takes its 1/60 s.
    EXPECT_LE(m_Host.GetPresentCount(), 32u);
    // 120 frames at 1/60 s come to 2000 ms, less a 10 ms tolerance.
    EXPECT_GE(platform::GetClock().Now() - start, 1990u);
}

// On a host that can wait for input, a still picture lets the game sleep through several
// frames at a time, while every frame still runs and takes its messages (the run ends on the
// frame that asks to close) and the time keeps the pace; input due ends a wait. An observer
// that must see every frame (a connected gamepad) keeps one wake per frame.
TEST_F(GameTest, StillPictureSleepsThroughFramesUnlessAnObserverNeedsEveryFrame) {
    // The same run twice; the clock and the frame and wait baselines are taken afresh each pass
    // because the host keeps counting across runs.
    for (const bool needsEveryFrame : {false, true}) {
        SCOPED_TRACE(needsEveryFrame ? "needs every frame" : "may sleep");
        ReleaseClock();
        m_Host.SetWaitsForInput(true);
        const uint64_t firstPump = m_Host.GetFrame(), waits = m_Host.GetInputWaits();
        // A key tap that the still boot screen ignores, in the middle of the run.
        m_Host.Inject(firstPump + 100, Key('Q', true));
        m_Host.Inject(firstPump + 100, Key('Q', false));
        FrameLimit observer;
        observer.m_Limit = 300;
        observer.m_NeedsEveryFrame = needsEveryFrame;
        CGameApp app(&observer);
        const uint32_t start = platform::GetClock().Now();
        RunApp(app);
        // Exactly the limit: sleeping never skipped a frame's run.
        EXPECT_EQ(observer.m_Frames, 300u);
        EXPECT_GE(m_Host.GetFrame() - firstPump, 300u);  // and the closing ones
        // 300 frames at 1/60 s make 5000 ms; the bound allows 50 ms less, so sleeping never cut
        // the pace short.
        EXPECT_GE(platform::GetClock().Now() - start, 4950u);
        // Both key events were taken, so a due input ended any wait it fell in.
        EXPECT_FALSE(m_Host.HasPendingInput());
        // With an observer that needs every frame no input wait happens at all; otherwise at least
        // 30 waits in 300 frames show the game slept.
        if (needsEveryFrame)
            EXPECT_EQ(m_Host.GetInputWaits(), waits);
        else
            EXPECT_GE(m_Host.GetInputWaits() - waits, 30u);
    }
}

TEST_F(GameTest, DecideAndCancelFollowTheSceneKind) {
    RunBody([this](CGame& game) {
        CSceneManager& scenes = game.GetSceneManager();
        // Real scenes for these ids, built on this game, so each scene's kind decides how keys and
        // buttons map.
        scenes.SetFactory(std::make_unique<CGameSceneFactory>(&game, scenes, nullptr));
        struct Case {
            int scene;
            platform::InputEvent input;
            bool cancel, decidePressed, decideDown;
        };
        // Return cancels on scene 6 but does nothing on 7, where Escape cancels; Space decides on
        // 6 but not on 10; the left button decides on 8 and the right button cancels on 9.
        const Case cases[] = {
            {6, Key(VK_RETURN, true), true, false, false},
            {7, Key(VK_RETURN, true), false, false, false},
            {7, Key(VK_ESCAPE, true), true, false, false},
            {6, Key(VK_SPACE, true), false, true, true},
            {10, Key(VK_SPACE, true), false, false, false},
            {8, Button(0, true), false, true, true},
            {9, Button(1, true), true, false, false},
        };
        for (const Case& c : cases) {
            scenes.ChangeScene(c.scene);
            scenes.Move();
            // Messages are processed first and keyboard and mouse updated after, so the injected
            // event reaches the state the three getters read.
            Inject(c.input);
            game.ProcessMessages();
            game.GetKeyboard().Update();
            game.GetMouse().Update();
            EXPECT_EQ(game.IsCancelPressed(), c.cancel) << c.scene;
            EXPECT_EQ(game.IsDecidePressed(), c.decidePressed) << c.scene;
            EXPECT_EQ(game.IsDecideDown(), c.decideDown) << c.scene;
            // Release everything for the next case.
            Inject(Key(c.input.key ? c.input.key : VK_SPACE, false));
            Inject(Button(0, false));
            Inject(Button(1, false));
            game.ProcessMessages();
            game.GetKeyboard().Update();
            game.GetMouse().Update();
        }
    });
}

}  // namespace

namespace {

TEST_F(GameTest, BridgeSceneWaitsForACrossfadeThenStartsItsOwn) {
    RunBody([](CGame& game) {
        CSceneManager& scenes = game.GetSceneManager();
        scenes.SetFactory(std::make_unique<CGameSceneFactory>(&game, scenes, nullptr));
        CSurfaceTransition& crossfade = game.GetScreenTransition();
        // A crossfade already running when the bridge starts; the loop below steps it three times.
        crossfade.Start(1, 3);
        scenes.ChangeScene(16);
        // While the running crossfade lasts, the bridge only waits.
        for (int frame = 0; frame < 3; ++frame) {
            scenes.Move();
            // Step and Update advance the crossfade one frame each pass while the bridge is moved.
            crossfade.Step();
            crossfade.Update();
            EXPECT_EQ(scenes.GetSceneId(), 16) << frame;
        }
        // One more Update after the third step ends the crossfade.
        crossfade.Update();
        EXPECT_FALSE(crossfade.IsActive());
        scenes.Move();  // starts its own crossfade and asks for the play scene
        EXPECT_TRUE(crossfade.IsActive());
        scenes.Move();
        EXPECT_EQ(scenes.GetSceneId(), CGame::kPlaySceneId);
        // The game may end in the middle of a crossfade.
    });
}

TEST_F(GameTest, StatisticsTextIsDrawnAtTheTopLeft) {
    struct Capture : FrameLimit {
        platform::HeadlessHost& host;
        std::vector<uint8_t> rgb;
        explicit Capture(platform::HeadlessHost& h) : host(h) {}
        void OnFrameEnded(CGame& game) override {
            // Checked before the base increments, so the picture is taken on the last frame, just
            // before the base forces the close.
            if (m_Frames + 1 == m_Limit) rgb = host.GetFrameRgb();
            FrameLimit::OnFrameEnded(game);
        }
    } observer(m_Host);
    observer.m_Limit = 40;
    // Turned on in OnGameStarted so the text is drawn from the first frame.
    observer.m_OnStart = [](CGame& game) { game.ShowStatistics(true); };
    CGameApp app(&observer);
    RunApp(app);
    const std::vector<uint8_t>& rgb = observer.rgb;
    ASSERT_FALSE(rgb.empty());
    // White text over the black test scenes: some pixel of the first lines is lit.
    bool lit = false;
    for (int y = 0; y < 40 && !lit; ++y)
        for (int x = 0; x < 100 && !lit; ++x) lit = rgb[size_t(y * 800 + x) * 3] > 128;
    EXPECT_TRUE(lit);
}

}  // namespace
