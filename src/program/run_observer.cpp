/*
 * Carries out the command-line run options from the game loop's callbacks. At the start it applies
 * full screen, statistics, the test sound and the start scene. Each frame end counts the frame,
 * writes a numbered screenshot every screenshotEvery frames, and forces a close at the frame
 * limit. At game end it writes the final, unnumbered screenshot. A screenshot failure is reported
 * once, and ScreenshotsWritten stays false after it.
 */
#include "program/run_observer.h"

#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstring>

#include "game/game.h"
#include "platform/host.h"
#include "platform/log.h"
#include "program/program_host.h"
#include "sound/sound_channel.h"
#include "tool_cli.h"

std::string CRunObserver::NumberedName(const std::string& path, uint64_t frame) {
    char number[32];
    // Zero-padded to six digits, for example frame 60 gives "_000060"; larger frames simply get
    // more digits.
    std::snprintf(number, sizeof number, "_%06" PRIu64, frame);
    const size_t slash = path.find_last_of('/');
    size_t dot = path.find_last_of('.');
    // A dot before the last slash belongs to a folder name. For "out.d/shot" at frame 5, dot 3 <
    // slash 5, so the number is appended to give "out.d/shot_000005".
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) dot = path.size();
    return path.substr(0, dot) + number + path.substr(dot);
}

void CRunObserver::OnGameStarted(CGame& game) {
    SIZE client = platform::GetHost().GetClientSize(game.GetHWnd());
    KLOG_INFO("window client area %d x %d", client.cx, client.cy);
    if (m_Options.fullScreen) game.SetDisplayMode(platform::GetHost().GetDesktopBitsPerPixel());
    if (m_Options.showStatistics) game.ShowStatistics(true);
    if (!m_Options.playSound.empty()) _PlaySound(game);
    // Replaces the boot sequence the game asked for.
    if (m_Options.startScene > 0) game.GetSceneManager().ChangeScene(m_Options.startScene);
}

void CRunObserver::OnFrameEnded(CGame& game) {
    ++m_Frames;
    // A screenshotEvery of 0 turns off numbered shots and also keeps the modulo from dividing by
    // zero.
    if (!m_Options.screenshot.empty() && m_Options.screenshotEvery &&
        m_Frames % m_Options.screenshotEvery == 0) {
        _Screenshot(game, NumberedName(m_Options.screenshot, m_Frames));
    }
    // Equality fires only once. A limit of 0 never matches because the count starts at 1.
    if (m_Options.frames && m_Frames == m_Options.frames) game.ForceClose();
}

void CRunObserver::OnGameEnding(CGame& game) {
    KLOG_INFO("ran %" PRIu64 " frames", m_Frames);
    if (!m_Options.screenshot.empty()) _Screenshot(game, m_Options.screenshot);
}

void CRunObserver::_Screenshot(CGame& game, const std::string& path) {
    if (m_Host.SaveScreenshot(game.GetHWnd(), path)) return;
    // Said once, in the user's terms, whatever the log level.
    if (m_ScreenshotsOk) tool::Error(path, std::strerror(errno ? errno : EIO));
    m_ScreenshotsOk = false;
}

void CRunObserver::_PlaySound(CGame& game) {
    CSoundChannel& channel = game.GetChannel(0);
    if (!channel.Open(m_Options.playSound)) {
        platform::LogSjis(platform::LogLevel::Error, "korvane: --play cannot open ",
                          m_Options.playSound);
        return;
    }
    channel.SetVolume(1000);
    if (!channel.Play(false, 0)) {
        platform::LogSjis(platform::LogLevel::Error, "korvane: --play cannot play ",
                          m_Options.playSound);
        return;
    }
    platform::LogSjis(platform::LogLevel::Info, "korvane: playing ", m_Options.playSound);
}
