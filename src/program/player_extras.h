// What the desktop build adds around the game for today's players, driven by the player's
// settings file: full screen remembered across runs (beside the game's own display-mode
// setting, which it keeps in step), the screenshot key, gamepad play and reading aloud.
// It follows the game loop as an observer and hands every call on to the next observer.
#pragma once

#include <memory>

#include "file/player_settings.h"
#include "game/game_observer.h"
#include "platform/gamepad.h"
#include "platform/sdl/sdl_gamepad.h"
#include "program/message_reader.h"
#include "program/screenshot_writer.h"

class CProgramHost;

class CPlayerExtras : public IGameObserver {
public:
    CPlayerExtras(CProgramHost& host, CPlayerSettings& settings, IGameObserver& next);
    ~CPlayerExtras() override;

    void OnGameStarted(CGame& game) override;
    void OnFrameEnded(CGame& game) override;
    void OnGameEnding(CGame& game) override;
    void OnMessageShown(CGame& game, const std::string& name, const std::string& text) override;
    void OnFocusChanged(CGame& game, const std::string& label) override;
    bool NeedsEveryFrame() override;

private:
    // Records the window's full-screen state when the player changed it.
    void _TrackFullScreen(CGame& game);
    // F12 or Print Screen: the frame to a PNG file, written on the writer's thread.
    void _TakeScreenshot(CGame& game);

    CProgramHost& m_Host;
    CPlayerSettings& m_Settings;
    IGameObserver& m_Next;
    std::unique_ptr<CScreenshotWriter> m_Screenshots;  // made at the first screenshot
    std::unique_ptr<platform::SdlGamepad> m_Pad;       // with gamepad.enabled
    platform::GamepadMapper m_PadMapper;
    bool m_PadConnected = false;  // at the last poll
    CMessageReader m_Reader;
    uint64_t m_Frames = 0;  // frames ended, for the log
};
