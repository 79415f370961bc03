/*
 * Switches a window between windowed mode and full-screen display modes. In full screen, moving
 * the cursor onto the top two rows shows the host's caption strip, and moving below the strip's
 * height hides it; while the strip shows, the window counts as active. Minimizing from full screen
 * drops to mode 0 and remembers the mode, so a later maximize or restore enters it again. The
 * background is erased once after each Create and suppressed after that.
 */
#include "app/screen_window.h"

#include "platform/host.h"

CScreenWindow::~CScreenWindow() {
    CScreenWindow::Destroy();
}

bool CScreenWindow::Create(const CWindowParams& params) {
    m_EraseOnce = true;
    return CWindow::Create(params);
}

void CScreenWindow::Destroy() {
    _ShowStrip(false);
    m_MinimizedFromFullScreen = false;
    m_SavedMode = 0;
    CWindow::Destroy();
}

bool CScreenWindow::IsActive() {
    // Counting the strip as active keeps the activation handling below from leaving full screen
    // while the strip is used.
    return CWindow::IsActive() || (IsFullScreen() && m_StripShown);
}

void CScreenWindow::_ShowStrip(bool show) {
    if (show == m_StripShown) return;
    platform::Host& host = platform::GetHost();
    if (show) {
        // If the host refuses, the strip stays marked hidden, so the next move on the top rows
        // tries again.
        if (!GetHWnd() || !host.ShowCaptionStrip(GetHWnd(), true)) return;
        m_StripShown = true;
        m_StripHeight = host.GetCaptionStripHeight();
    } else {
        if (GetHWnd()) host.ShowCaptionStrip(GetHWnd(), false);
        m_StripShown = false;
        m_StripHeight = 0;
    }
}

void CScreenWindow::_EnterFullScreen(int mode) {
    // A minimized window is restored before the mode change.
    if (IsIconic()) platform::GetHost().ShowWindow(GetHWnd(), platform::ShowCommand::Restore);
    SetDisplayMode(mode);
}

LRESULT CScreenWindow::_HandleSysCommand(WindowHandle window, uint32_t command) {
    platform::Host& host = platform::GetHost();
    const bool fullScreen = IsFullScreen();
    const bool restoreSaved = !fullScreen && m_MinimizedFromFullScreen && m_SavedMode != 0;
    switch (command) {
        case SC_MINIMIZE:
            if (!fullScreen) return 0;
            m_MinimizedFromFullScreen = true;
            // The mode is saved before dropping to mode 0, so SC_MAXIMIZE or SC_RESTORE can return
            // to it. Returning 1 consumes the command.
            m_SavedMode = GetDisplayMode();
            host.ShowWindow(window, platform::ShowCommand::Minimize);
            SetDisplayMode(0);
            return 1;
        case SC_MAXIMIZE:
            if (fullScreen) return 0;
            if (restoreSaved) {
                m_MinimizedFromFullScreen = false;
                _EnterFullScreen(m_SavedMode);
            } else {
                _EnterFullScreen(host.GetDesktopBitsPerPixel());
            }
            return 1;
        case SC_RESTORE:
            // Restoring a full-screen window that is not minimized switches it to windowed mode.
            if (fullScreen && !IsIconic()) {
                SetDisplayMode(0);
                return 1;
            }
            if (restoreSaved) {
                m_MinimizedFromFullScreen = false;
                _EnterFullScreen(m_SavedMode);
                return 1;
            }
            // A zero result lets WindowProc pass the command on to default dispatch.
            return 0;
        default:
            return 0;
    }
}

void CScreenWindow::_OnMouseMove(LPARAM lParam) {
    if (!IsFullScreen()) return;
    const uint32_t packed = uint32_t(lParam);
    if (m_StripShown) {
        // The high word is the cursor's y; at or below the strip's height, the strip hides.
        if (int32_t(HIWORD(packed)) >= m_StripHeight) _ShowStrip(false);
    } else if (packed < 0x20000) {
        // The cursor is on the top two rows of pixels.
        _ShowStrip(true);
    }
}

LRESULT CScreenWindow::WindowProc(WindowHandle window, uint32_t message, WPARAM wParam,
                                  LPARAM lParam) {
    switch (message) {
        case WM_ERASEBKGND:
            // Later erases are reported as done without painting.
            if (!m_EraseOnce) return 1;
            m_EraseOnce = false;  // the default handling paints black this once
            break;
        case WM_ACTIVATEAPP:
            // With this changer kind, losing activation in full screen returns the window to
            // windowed mode.
            if (!IsActive() && IsFullScreen() &&
                GetChangerKind() == IChangeDisplay::kKindWin32API) {
                SetDisplayMode(0);
            }
            break;
        case WM_SYSCOMMAND:
            // The low four bits of a system command are masked off before it is matched. A nonzero
            // result consumes the message.
            if (LRESULT result = _HandleSysCommand(window, uint32_t(wParam & 0xFFF0))) {
                return result;
            }
            break;
        case WM_MOUSEMOVE:
            _OnMouseMove(lParam);
            break;
        default:
            break;
    }
    return _DispatchMessage(window, message, wParam, lParam);
}

bool CScreenWindow::SetDisplayMode(int mode) {
    // Leaving full screen hides the strip before the mode changes.
    if (mode == 0) _ShowStrip(false);
    return CWindow::SetDisplayMode(mode);
}
