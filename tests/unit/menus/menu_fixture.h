// What the menu tests share: a fresh data folder with small pictures written by the test,
// the headless host, and the game object run on its window thread, either around a test
// body or through its own main loop.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "app/thread_registry.h"
#include "game/game.h"
#include "game/game_app.h"
#include "game/game_observer.h"
#include "platform/audio_mixer.h"
#include "platform/headless/headless_audio_output.h"
#include "platform/virtual_keys.h"
#include "unit/app/host_fixture.h"
#include "unit/file/scoped_work_dir.h"
#include "unit/sound/sound_fixtures.h"

namespace menu_test {

// A 24-bit BMP, rows bottom-up, every pixel from colorAt(x, y) as 0x00RRGGBB.
inline std::vector<uint8_t> Bmp(int32_t width, int32_t height,
                                const std::function<uint32_t(int32_t, int32_t)>& colorAt) {
    const size_t pitch = size_t((width * 3 + 3) & ~3);
    std::vector<uint8_t> b(54 + pitch * size_t(height), 0);
    auto put32 = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) b[at + size_t(i)] = uint8_t(v >> (8 * i));
    };
    b[0] = 'B';
    b[1] = 'M';
    put32(2, uint32_t(b.size()));
    put32(10, 54);
    put32(14, 40);
    put32(18, uint32_t(width));
    put32(22, uint32_t(height));
    b[26] = 1;
    b[28] = 24;
    for (int32_t y = 0; y < height; ++y) {
        uint8_t* row = b.data() + 54 + size_t(height - 1 - y) * pitch;
        for (int32_t x = 0; x < width; ++x) {
            const uint32_t c = colorAt(x, y);
            row[x * 3] = uint8_t(c);
            row[x * 3 + 1] = uint8_t(c >> 8);
            row[x * 3 + 2] = uint8_t(c >> 16);
        }
    }
    return b;
}

inline std::vector<uint8_t> SolidBmp(int32_t width, int32_t height, uint32_t color) {
    return Bmp(width, height, [color](int32_t, int32_t) { return color; });
}

// A button strip: `rows` cells of width x cellHeight, cell i in StripColor(i), with the
// top-left 2 x 2 pixels of every cell in the colour key (pure green).
constexpr uint32_t kKeyGreen = 0x00FF00;
constexpr uint32_t StripColor(int cell) {
    return 0x203040u + 0x101010u * uint32_t(cell);
}
inline std::vector<uint8_t> StripBmp(int32_t width, int32_t cellHeight, int rows = 5) {
    return Bmp(width, cellHeight * rows, [=](int32_t x, int32_t y) {
        if (x < 2 && y % cellHeight < 2) return kKeyGreen;
        return StripColor(y / cellHeight);
    });
}

// The engine path for `index` in a name holding one %03d.
inline std::string NumberedPath(const char* format, int index) {
    char name[64];
    std::snprintf(name, sizeof name, format, index);
    return name;
}

// A mono Ogg Vorbis tone.
inline std::vector<uint8_t> Ogg(double seconds, double hz) {
    constexpr uint32_t kRate = 22050;
    return sound_test::EncodeOgg(sound_test::Tone(uint32_t(seconds * kRate), 1, kRate, hz), 1,
                                 kRate);
}

// Runs a test body with the game object on the window thread instead of the main loop.
class BodyApp : public CGameApp {
public:
    using CGameApp::CGameApp;
    std::function<void(CGame&)> m_Body;

    void Main() override {
        CGame game;
        m_Body(game);
    }
};

// Calls back when the game has started and after every frame; ends the run after a number
// of frames (0: never).
class FrameHook : public IGameObserver {
public:
    std::function<void(CGame&)> m_OnStart;
    std::function<void(CGame&, uint64_t frame)> m_OnFrame;
    uint64_t m_Limit = 0;
    uint64_t m_Frames = 0;

    void OnGameStarted(CGame& game) override {
        if (m_OnStart) m_OnStart(game);
    }
    void OnFrameEnded(CGame& game) override {
        ++m_Frames;
        if (m_OnFrame) m_OnFrame(game, m_Frames);
        if (m_Frames == m_Limit) game.ForceClose();
    }
};

class MenuTest : public HostFixture {
protected:
    // A mixer stands for the sound device, played in virtual time (the output is dropped).
    MenuTest() {
        ReleaseClock();
        platform::SetAudioDevice(&m_Mixer);
        const auto tone = Ogg(0.1, 880.0);
        for (const char* name : {"se\\se_233.ogg", "se\\se_234.ogg", "se\\se_236.ogg"})
            WriteFile(name, tone);
    }
    ~MenuTest() override { platform::SetAudioDevice(nullptr); }

    // Engine path (backslashes) of a file in the data folder.
    void WriteFile(const std::string& enginePath, const std::vector<uint8_t>& bytes) {
        std::string host = enginePath;
        for (char& c : host)
            if (c == '\\') c = '/';
        m_Data.Write(host, bytes);
    }
    void WriteFile(const std::string& enginePath, const std::string& text) {
        WriteFile(enginePath, std::vector<uint8_t>(text.begin(), text.end()));
    }

    // The modal questions' pictures: the quit and the confirmation messages, yes and no.
    void WriteYesNoPictures() {
        for (const char* name : {"obj\\d_007_000.bmp", "obj\\d_007_004.bmp"})
            WriteFile(name, SolidBmp(304, 150, 0x405060));
        WriteFile("obj\\d_009_000.bmp", StripBmp(60, 30));
        WriteFile("obj\\d_009_001.bmp", StripBmp(60, 30));
    }

    // Each run's window thread drives the virtual clock.
    void RunBody(std::function<void(CGame&)> body) {
        ReleaseClock();
        BodyApp app;
        app.m_Body = std::move(body);
        app.SetQuitAllOnExit(false);
        ASSERT_TRUE(app.Run());
        CThreadRegistry::GetInstance().WaitAll();
    }
    // Runs the game's own main loop (boot scene first, unless the hook changes it).
    void RunGame(FrameHook& hook) {
        ReleaseClock();
        CGameApp app(&hook);
        app.SetQuitAllOnExit(false);
        ASSERT_TRUE(app.Run());
        CThreadRegistry::GetInstance().WaitAll();
    }

    // One frame of input for code driven from a body: pump, then keyboard and mouse.
    static void Input(CGame& game) {
        game.ProcessMessages();
        game.GetKeyboard().Update();
        game.GetMouse().Update();
    }
    // A left click at (x, y): down in the next frame, up in the one after.
    void ClickAt(uint64_t frame, int32_t x, int32_t y) {
        m_Host.Inject(frame, Move(x, y));
        m_Host.Inject(frame, Button(0, true, x, y));
        m_Host.Inject(frame + 1, Button(0, false, x, y));
    }

    // Runs the game's main loop for a number of frames, starting at the given scene, and
    // returns the current scene id after every frame (index 0: after the first frame).
    std::vector<int> RunScenes(int firstScene, uint64_t frames,
                               std::function<void(CGame&, uint64_t)> onFrame = {},
                               std::function<void(CGame&)> onStart = {}) {
        std::vector<int> ids;
        FrameHook hook;
        hook.m_Limit = frames;
        hook.m_OnStart = [&](CGame& game) {
            if (onStart) onStart(game);
            game.GetSceneManager().ChangeScene(firstScene);
        };
        hook.m_OnFrame = [&](CGame& game, uint64_t frame) {
            ids.push_back(game.GetSceneManager().GetSceneId());
            if (onFrame) onFrame(game, frame);
        };
        RunGame(hook);
        return ids;
    }
    // The first frame (1-based) after which the scene id was `id`, or 0.
    static uint64_t FirstFrameOf(const std::vector<int>& ids, int id, uint64_t from = 0) {
        for (size_t i = size_t(from); i < ids.size(); ++i)
            if (ids[i] == id) return i + 1;
        return 0;
    }

    platform::AudioMixer m_Mixer;
    platform::HeadlessAudioOutput m_Audio{*m_Host.GetVirtualClock(), m_Mixer};
    ScopedWorkDir m_Data;
};

}  // namespace menu_test
