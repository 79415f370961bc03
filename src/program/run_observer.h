// Follows the game loop for the command line: ends the run after a number of frames
// (a forced close, so nothing is asked), takes screenshots, starts in full screen or at a
// given scene, and plays a sound once at the start (a check that sound reaches the output).
#pragma once

#include <cstdint>
#include <string>

#include "game/game_observer.h"

class CProgramHost;

class CRunObserver : public IGameObserver {
public:
    struct Options {
        uint64_t frames = 0;           // 0: no limit
        std::string screenshot;        // PNG of the last frame; empty: none
        uint64_t screenshotEvery = 0;  // with a screenshot name: also every N frames, numbered
        bool fullScreen = false;
        bool showStatistics = false;  // frame times drawn at the top left
        std::string playSound;        // resource name (Shift-JIS) played once on music channel 0
        int startScene = 0;           // a scene id to start at instead of the boot sequence
    };

    CRunObserver(CProgramHost& host, const Options& options) : m_Host(host), m_Options(options) {}

    void OnGameStarted(CGame& game) override;
    void OnFrameEnded(CGame& game) override;
    void OnGameEnding(CGame& game) override;

    uint64_t GetFrames() const { return m_Frames; }
    // False when a screenshot could not be written.
    bool ScreenshotsWritten() const { return m_ScreenshotsOk; }

    // "shot.png", frame 60 -> "shot_000060.png".
    static std::string NumberedName(const std::string& path, uint64_t frame);

private:
    void _Screenshot(CGame& game, const std::string& path);
    void _PlaySound(CGame& game);

    CProgramHost& m_Host;
    Options m_Options;
    uint64_t m_Frames = 0;
    bool m_ScreenshotsOk = true;
};
