#include "program/player_extras.h"

#include "game/game.h"
#include "platform/host.h"
#include "program/program_host.h"

CPlayerExtras::CPlayerExtras(CProgramHost& host, CPlayerSettings& settings, IGameObserver& next)
    : m_Host(host), m_Settings(settings), m_Next(next) {}

CPlayerExtras::~CPlayerExtras() = default;

void CPlayerExtras::OnGameStarted(CGame& game) {
    m_Next.OnGameStarted(game);
    // Full screen when either the game's setting or the player's file asks for it; from
    // then on both follow the window.
    platform::Host& host = platform::GetHost();
    if (m_Settings.Get().fullScreen && !host.IsFullScreen(game.GetHWnd()))
        game.SetDisplayMode(host.GetDesktopBitsPerPixel());
}

void CPlayerExtras::OnFrameEnded(CGame& game) {
    _TrackFullScreen(game);
    m_Next.OnFrameEnded(game);
}

void CPlayerExtras::OnGameEnding(CGame& game) {
    m_Next.OnGameEnding(game);
}

void CPlayerExtras::_TrackFullScreen(CGame& game) {
    platform::Host& host = platform::GetHost();
    const WindowHandle window = game.GetHWnd();
    // A minimised full screen goes back to a window only for the time being.
    if (!host.IsWindow(window) || host.IsMinimized(window)) return;
    const int fullScreen = host.IsFullScreen(window) ? 1 : 0;
    if (fullScreen != m_Settings.Get().fullScreen)
        (void)m_Settings.Set(&SPlayerSettings::fullScreen, fullScreen);  // a failure is logged
}
