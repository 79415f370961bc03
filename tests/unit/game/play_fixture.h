// Whole-game runs of the play scene on the headless host's virtual clock: a working folder
// with the scripts, pictures and sounds of one test, the game started at the new-game bridge
// (16), input injected by frame, and the game looked at after every frame.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "game/game.h"
#include "game/play/play_scene.h"
#include "platform/headless/headless_audio_output.h"
#include "script/variable_store.h"
#include "unit/app/host_fixture.h"
#include "unit/game/play_data.h"

namespace play_test {

class PlaySceneTest : public HostFixture {
public:
    using Setup = std::function<void(CGame&)>;
    using Each = std::function<void(CGame&, uint64_t frame)>;

protected:
    void SetUp() override;
    void TearDown() override;

    // Assembles a script written in the text form (docs/script-format.md) into a file.
    void Script(const std::string& name, const std::string& text);
    // Input at a host frame (the game sees it in the frame of the same number).
    void Click(uint64_t frame, int32_t x = 400, int32_t y = 300);
    void RightClick(uint64_t frame);
    void KeyDown(uint64_t frame, uint32_t key);
    void Wheel(uint64_t frame, int32_t notches);
    // The same, from inside a frame callback: the game sees it one frame later (a click
    // never meets the previous one's release).
    void ClickNext() { Click(m_Host.GetFrame() + 1); }
    void RightClickNext() { RightClick(m_Host.GetFrame() + 1); }
    void WheelNext(int32_t notches) { Wheel(m_Host.GetFrame(), notches); }

    // Runs the game for a number of frames from the new-game bridge. setup runs once the
    // game has started (its stores loaded, the current-play store cleared); each after every
    // frame, counted from 1.
    void Play(uint64_t frames, const Setup& setup = {}, const Each& each = {});

    static CPlayScene& PlayScene(CGame& game) { return *game.GetPlayScene(); }
    static int32_t L(CGame& game, int index) { return game.GetPlayStore().Int(index); }

    PlayData m_Data;
    // The mixer plays in the game's virtual time, so sounds end when they should.
    std::unique_ptr<platform::HeadlessAudioOutput> m_Audio;
};

}  // namespace play_test
