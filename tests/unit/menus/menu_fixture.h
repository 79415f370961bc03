// What the menu tests share: a fresh data folder with small pictures written by the test,
// the headless host, and the game object run on its window thread, either around a test
// body or through its own main loop.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/thread_registry.h"
#include "game/game.h"
#include "game/game_app.h"
#include "game/game_observer.h"
#include "unit/app/host_fixture.h"
#include "unit/file/scoped_work_dir.h"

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
    MenuTest() { ReleaseClock(); }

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

    void RunBody(std::function<void(CGame&)> body) {
        BodyApp app;
        app.m_Body = std::move(body);
        app.SetQuitAllOnExit(false);
        ASSERT_TRUE(app.Run());
        CThreadRegistry::GetInstance().WaitAll();
    }
    // Runs the game's own main loop (boot scene first, unless the hook changes it).
    void RunGame(FrameHook& hook) {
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

    ScopedWorkDir m_Data;
};

}  // namespace menu_test
