/*
 * Drives whole-game test runs. SetUp points the save folder into the test's data folder and
 * connects the mixer to a headless output on the host's virtual clock. Script compiles text
 * scripts into binary files, and the input helpers queue events on host frames. Play builds a
 * Runner observer and a game app; the app calls the Runner when the game starts and after each
 * frame, until the frame limit forces it closed.
 */
#include "unit/game/play_fixture.h"

#include <vector>

#include "app/thread_registry.h"
#include "game/game_app.h"
#include "game/game_observer.h"
#include "platform/file_system.h"
#include "script/adv_script_file.h"
#include "script_text.h"

namespace play_test {

namespace {

using Kind = platform::InputEvent::Kind;

// Holds setup and each by reference; they are Play's parameters, which outlive the runner because
// Play returns only after the app and its registered threads finish.
class Runner : public IGameObserver {
public:
    Runner(uint64_t frames, const PlaySceneTest::Setup& setup, const PlaySceneTest::Each& each)
        : m_Limit(frames), m_Setup(setup), m_Each(each) {}

    void OnGameStarted(CGame& game) override {
        // This is set before setup runs, so a test's setup can still change it.
        game.GetConfigStore().Int(CGame::kConfigQuitConfirmation) = 0;
        if (m_Setup) m_Setup(game);
        game.GetSceneManager().ChangeScene(16);
    }
    void OnFrameEnded(CGame& game) override {
        ++m_Frames;
        if (m_Each) m_Each(game, m_Frames);
        // Frames count from 1, so a limit of 10 closes the game right after the tenth frame's
        // callback; a limit of 0 is never matched.
        if (m_Frames == m_Limit) game.ForceClose();
    }

private:
    uint64_t m_Limit;
    uint64_t m_Frames = 0;
    const PlaySceneTest::Setup& m_Setup;
    const PlaySceneTest::Each& m_Each;
};

}  // namespace

void PlaySceneTest::SetUp() {
    platform::SetSaveFolder(m_Data.Path() + "/save");
    m_Audio =
        std::make_unique<platform::HeadlessAudioOutput>(*m_Host.GetVirtualClock(), m_Data.Mixer());
}

void PlaySceneTest::TearDown() {
    // The audio output goes first; it was built on the host clock and on the mixer that m_Data
    // still owns.
    m_Audio.reset();
    platform::SetSaveFolder("");
}

void PlaySceneTest::Script(const std::string& name, const std::string& text) {
    std::vector<CAdvCommand> records;
    std::vector<ScriptTextError> errors;
    // On a parse error the test fails with the first error's line, and Script returns without
    // writing a file; the message, and so errors.front(), is only built on failure.
    ASSERT_TRUE(ParseScriptText(text, records, errors))
        << name << " line " << errors.front().line << ": " << errors.front().message;
    std::vector<uint8_t> bytes;
    // The header carries the record count, and the records follow in parse order.
    AppendAdvScriptHeader(bytes, uint32_t(records.size()));
    for (const CAdvCommand& record : records) AppendAdvCommand(bytes, record);
    m_Data.File(name, bytes);
}

void PlaySceneTest::Click(uint64_t frame, int32_t x, int32_t y) {
    // The move and the press share a frame and the release lands on the next, so one click spans
    // two frames.
    m_Host.Inject(frame, Move(x, y));
    m_Host.Inject(frame, Button(0, true, x, y));
    m_Host.Inject(frame + 1, Button(0, false, x, y));
}

void PlaySceneTest::RightClick(uint64_t frame) {
    // The press and release come at a fixed (400, 300), with no move event.
    m_Host.Inject(frame, Button(1, true, 400, 300));
    m_Host.Inject(frame + 1, Button(1, false, 400, 300));
}

void PlaySceneTest::KeyDown(uint64_t frame, uint32_t key) {
    // This injects only a press; callers inject the release themselves.
    m_Host.Inject(frame, Key(key, true));
}

void PlaySceneTest::Wheel(uint64_t frame, int32_t notches) {
    m_Host.Inject(frame, Valued(Kind::Wheel, notches));
}

void PlaySceneTest::Play(uint64_t frames, const Setup& setup, const Each& each) {
    // Virtual time goes with the window thread of this run.
    ReleaseClock();
    Runner runner(frames, setup, each);
    CGameApp app(&runner);
    app.SetQuitAllOnExit(false);
    ASSERT_TRUE(app.Run());
    // Waits for the threads the run registered before the runner and the caller's callbacks go out
    // of scope.
    CThreadRegistry::GetInstance().WaitAll();
}

}  // namespace play_test
