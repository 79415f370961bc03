/*
 * Implements the two display changers. The Win32-API changer calls the host's full-screen switch
 * on its window's current handle and remembers whether it switched, so that Reset and its
 * destructor undo only its own change. The DirectDraw changer decides once, when it is
 * constructed, whether the calling thread's window has a DirectDraw object. If it does, the
 * changer drives that object's cooperative level and mode with fixed sleeps around each switch; if
 * not, every call goes to the embedded Win32-API changer. Test always uses the Win32-API check.
 */
#include "app/display_changer.h"

#include "app/app_manager.h"
#include "app/direct_draw.h"
#include "app/window.h"
#include "platform/clock.h"
#include "platform/host.h"
#include "platform/log.h"

namespace {

WindowHandle HandleOf(const CWindow* window) {
    return window ? window->GetHWnd() : nullptr;
}

}  // namespace

CChangeDisplayWin32API::~CChangeDisplayWin32API() {
    WindowHandle window = HandleOf(m_Window);
    if (m_Changed && window && platform::GetHost().IsWindow(window)) {
        platform::GetHost().SetFullScreen(window, 0);
    }
}

bool CChangeDisplayWin32API::ChangeDisplay(int32_t width, int32_t height, int bitsPerPixel) {
    // Depth 0 means a return to the desktop, so ChangeDisplay with depth 0 is the same as Reset.
    if (bitsPerPixel == 0) return Reset();
    // The flag is set before the host call, so a switch that fails still counts as changed and
    // will be undone.
    m_Changed = true;
    // The full-screen size is the window's client size, which the host takes itself.
    return platform::GetHost().SetFullScreen(HandleOf(m_Window), bitsPerPixel);
}

bool CChangeDisplayWin32API::Test(int32_t width, int32_t height, int bitsPerPixel) {
    if (bitsPerPixel == 0) return true;
    // A depth of 15 is checked as 16.
    if (bitsPerPixel == 15) bitsPerPixel = 16;
    return platform::GetHost().TestDisplayMode(width, height, bitsPerPixel);
}

bool CChangeDisplayWin32API::Reset() {
    // There is nothing to undo unless this changer switched. The flag is cleared before the host
    // call, so a restore that fails is not retried by the destructor.
    if (!m_Changed) return true;
    m_Changed = false;
    return platform::GetHost().SetFullScreen(HandleOf(m_Window), 0);
}

CChangeDisplayDDraw::CChangeDisplayDDraw(const CWindow* window) : m_Fallback(window) {
    // The handle comes from the calling thread's registry record; the window passed in is used
    // only by the fallback.
    m_HWnd = CAppManager::GetInstance().GetHWnd();
    if (!m_HWnd) {
        KLOG_WARN("CAppManager::GetHWnd()に失敗.以後Win32APIを使用します");
    } else if (!CDirectDrawManager::Get().Find(m_HWnd)) {
        KLOG_WARN("DirectDrawインターフェースを取得できません.以後Win32APIを使用します");
    } else {
        m_UseDirectDraw = true;
    }
}

CChangeDisplayDDraw::~CChangeDisplayDDraw() {
    // In fallback mode nothing is done here: the embedded changer's own destructor undoes its
    // change.
    if (!_UseFallback() && m_Changed) Reset();
}

bool CChangeDisplayDDraw::ChangeDisplay(int32_t width, int32_t height, int bitsPerPixel) {
    if (_UseFallback()) return m_Fallback.ChangeDisplay(width, height, bitsPerPixel);
    CDirectDraw* directDraw = CDirectDrawManager::Get().Find(m_HWnd);
    // The object is looked up at each call because the manager may have destroyed it since
    // construction. In that case the call fails rather than falling back.
    if (!directDraw) return false;
    if (bitsPerPixel == 0) return Reset();
    platform::GetClock().Sleep(100);
    // As with the Win32-API changer, the flag is set before switching, so a failure part-way still
    // lets Reset restore the display.
    m_Changed = true;
    if (!directDraw->SetCooperativeLevel(DDSCL_MULTITHREADED | DDSCL_EXCLUSIVE |
                                         DDSCL_FULLSCREEN)) {
        KLOG_ERROR("SetCooperativeLevelに失敗");
        return false;
    }
    if (!directDraw->SetDisplayMode(width, height, bitsPerPixel, 0)) {
        KLOG_ERROR("SetDisplayModeに失敗");
        return false;
    }
    platform::GetClock().Sleep(200);
    return true;
}

bool CChangeDisplayDDraw::Test(int32_t width, int32_t height, int bitsPerPixel) {
    return m_Fallback.Test(width, height, bitsPerPixel);
}

bool CChangeDisplayDDraw::Reset() {
    if (_UseFallback()) return m_Fallback.Reset();
    if (!m_Changed) return true;
    CDirectDraw* directDraw = CDirectDrawManager::Get().Find(m_HWnd);
    if (!directDraw) return false;
    platform::GetClock().Sleep(100);
    // The flag is cleared before restoring, so a restore that fails is not tried again by the
    // destructor.
    m_Changed = false;
    if (!directDraw->RestoreDisplayMode()) {
        KLOG_ERROR("RestoreDisplayModeに失敗");
        return false;
    }
    if (!directDraw->SetCooperativeLevel(DDSCL_MULTITHREADED | DDSCL_NORMAL)) {
        KLOG_ERROR("SetCooperativeLevelに失敗");
        return false;
    }
    platform::GetClock().Sleep(200);
    return true;
}

bool CChangeDisplayDDraw::IsChanged() {
    return _UseFallback() ? m_Fallback.IsChanged() : m_Changed;
}
