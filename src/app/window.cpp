/*
 * Wraps one host window. Create turns the parameters into a host description whose procedure
 * routes each message back to this object through its user data. WindowProc offers each message to
 * the listeners before default handling. Full screen goes through a display changer chosen by
 * kind. Destroy leaves full screen before destroying the host window. The parameters are stored
 * while the window lives, and later position, size and mode changes use them.
 */
#include "app/window.h"

#include <algorithm>

#include "app/critical_lock.h"
#include "platform/host.h"
#include "platform/log.h"

CWindow::CWindow() {
    // Kind 0 makes a CChangeDisplayWin32API changer, so SetDisplayMode works before any
    // SetChangerKind call.
    _CreateChanger(0);
}

CWindow::~CWindow() {
    // Destroy still uses the changer to leave full screen, so the changer is released only
    // afterwards.
    CWindow::Destroy();
    m_Changer.reset();
}

LRESULT CWindow::_SharedWindowProc(WindowHandle window, uint32_t message, WPARAM wParam,
                                   LPARAM lParam) {
    platform::Host& host = platform::GetHost();
    // A window with no object attached gets the host's default handling.
    if (auto* object = static_cast<CWindow*>(host.GetUserData(window))) {
        return object->WindowProc(window, message, wParam, lParam);
    }
    return host.DefWindowProc(window, message, wParam, lParam);
}

SIZE CWindow::_OuterSize() const {
    // A stored outer size is used as it is. A client size has the style's frame added around it.
    if (!m_Params.m_ClientSize) return SIZE{m_Params.m_Width, m_Params.m_Height};
    RECT outer = platform::GetHost().AdjustWindowRect(
        RECT{0, 0, m_Params.m_Width, m_Params.m_Height}, m_Params.m_Style);
    return SIZE{outer.Width(), outer.Height()};
}

bool CWindow::Create(const CWindowParams& params) {
    CCriticalLock lock(m_Lock);
    Destroy();
    platform::Host& host = platform::GetHost();

    // The host takes the client size: take the frame off an outer size.
    int32_t clientWidth = params.m_Width;
    int32_t clientHeight = params.m_Height;
    if (!params.m_ClientSize) {
        // An empty rect adjusted by the style yields the frame alone. For example, a frame 16 wide
        // and 39 high turns an outer 816x639 into a client 800x600, and max keeps each side at 0
        // when the outer size is smaller than the frame.
        RECT frame = host.AdjustWindowRect(RECT{0, 0, 0, 0}, params.m_Style);
        clientWidth = std::max(0, params.m_Width - frame.Width());
        clientHeight = std::max(0, params.m_Height - frame.Height());
    }
    platform::WindowDesc desc;
    desc.title = params.m_Title;
    desc.iconPng = params.m_IconPng;
    desc.clientWidth = clientWidth;
    desc.clientHeight = clientHeight;
    desc.x = params.m_X;
    desc.y = params.m_Y;
    desc.center = params.m_Center;
    desc.style = params.m_Style;
    desc.procedure = &CWindow::_SharedWindowProc;
    desc.userData = this;
    m_Params = params;  // the procedure may read them while the window is being created
    m_HWnd = host.CreateWindow(desc);
    if (!m_HWnd) {
        KLOG_ERROR("the host could not create the window");
        // Destroy also resets the stored parameters, so a failed Create leaves none behind.
        Destroy();
        return false;
    }
    if (m_Params.m_FocusAfterCreate) SetFocus();
    if (m_Params.m_Style & WS_VISIBLE) host.BringToTop(m_HWnd);
    return true;
}

void CWindow::Destroy() {
    CCriticalLock lock(m_Lock);
    // Full screen is left first. When the window is not full screen, mode 0 changes nothing.
    SetDisplayMode(0);
    if (m_HWnd) {
        WindowHandle window = m_HWnd;
        platform::GetHost().DestroyWindow(window);
        m_HWnd = nullptr;
    }
    m_Params = CWindowParams();
}

bool CWindow::Show() {
    // Without a window this is false; otherwise it is the host's answer. The other setters below
    // follow the same pattern.
    return m_HWnd && platform::GetHost().ShowWindow(m_HWnd, platform::ShowCommand::Show);
}

bool CWindow::Hide() {
    return m_HWnd && platform::GetHost().ShowWindow(m_HWnd, platform::ShowCommand::Hide);
}

bool CWindow::SetPosition(int32_t x, int32_t y) {
    return m_HWnd && platform::GetHost().SetPosition(m_HWnd, x, y);
}

bool CWindow::SetClientSize(int32_t width, int32_t height) {
    return m_HWnd && platform::GetHost().SetClientSize(m_HWnd, width, height);
}

bool CWindow::ApplyPosition() {
    int32_t x = m_Params.m_X;
    int32_t y = m_Params.m_Y;
    // Centring ignores m_X and m_Y: a 1920x1080 screen and an 816x639 outer size give 552, 220.
    if (m_Params.m_Center) {
        SIZE screen = platform::GetHost().GetScreenSize();
        SIZE outer = _OuterSize();
        x = (screen.cx - outer.cx) / 2;
        y = (screen.cy - outer.cy) / 2;
    }
    return SetPosition(x, y);
}

bool CWindow::ApplyClientSize() {
    SIZE outer = _OuterSize();
    // The client size is recomputed from the outer size, so parameters given as an outer size get
    // the matching client area.
    RECT frame = platform::GetHost().AdjustWindowRect(RECT{0, 0, 0, 0}, m_Params.m_Style);
    return SetClientSize(outer.cx - frame.Width(), outer.cy - frame.Height());
}

SIZE CWindow::GetClientSize() const {
    if (!m_HWnd) return SIZE{};
    return platform::GetHost().GetClientSize(m_HWnd);
}

bool CWindow::IsActive() {
    return m_HWnd && platform::GetHost().IsActive(m_HWnd);
}

bool CWindow::IsIconic() {
    return m_HWnd && platform::GetHost().IsMinimized(m_HWnd);
}

bool CWindow::SetFocus() {
    return m_HWnd && platform::GetHost().SetFocus(m_HWnd);
}

void CWindow::AddListener(IWindowListener* listener) {
    if (!listener) return;
    CCriticalLock lock(m_ListenerLock);
    m_Listeners.push_back(listener);
}

void CWindow::RemoveListener(IWindowListener* listener) {
    CCriticalLock lock(m_ListenerLock);
    std::erase(m_Listeners, listener);
}

LRESULT CWindow::WindowProc(WindowHandle window, uint32_t message, WPARAM wParam, LPARAM lParam) {
    return _DispatchMessage(window, message, wParam, lParam);
}

LRESULT CWindow::_DispatchMessage(WindowHandle window, uint32_t message, WPARAM wParam,
                                  LPARAM lParam) {
    {
        CCriticalLock lock(m_ListenerLock);
        // A listener may add or remove listeners while it runs: walk a copy and skip the
        // ones removed meanwhile.
        const std::vector<IWindowListener*> listeners = m_Listeners;
        for (IWindowListener* listener : listeners) {
            if (std::find(m_Listeners.begin(), m_Listeners.end(), listener) == m_Listeners.end()) {
                continue;
            }
            // The first non-zero answer ends dispatch, and later listeners and the default
            // handling are skipped.
            if (LRESULT result = listener->OnMessage(window, message, wParam, lParam)) {
                return result;
            }
        }
    }
    // The window is never maximised by the desktop: maximising means full screen.
    if (message == WM_SYSCOMMAND && (wParam & 0xFFF0) == SC_MAXIMIZE) return 0;
    return platform::GetHost().DefWindowProc(window, message, wParam, lParam);
}

bool CWindow::SetDisplayMode(int mode) {
    if (!m_Changer) return false;
    // The mode is recorded before the change is tried, so a refusal recurses with 0, which records
    // windowed mode again.
    m_DisplayMode = mode;
    if (mode != 0) {
        // The stored width and height are used, with the mode as bits per pixel.
        if (!m_Changer->ChangeDisplay(m_Params.m_Width, m_Params.m_Height, mode)) {
            KLOG_WARN(
                "full screen at %d bits per pixel refused; "
                "back to windowed mode",
                mode);
            SetDisplayMode(0);
            return false;
        }
    } else {
        // Mode 0 outside full screen returns here, with no reset, no move, no repaint and no
        // OnDisplayModeChanged call.
        if (!IsFullScreen()) return true;
        m_Changer->Reset();
        // Back in windowed mode, the window returns to its stored or centred place.
        ApplyPosition();
    }
    // The whole client area is marked for repaint after each change.
    if (m_HWnd) platform::GetHost().InvalidateRect(m_HWnd, nullptr, false);
    OnDisplayModeChanged(GetDisplayMode());
    return true;
}

bool CWindow::TestDisplayMode(int bitsPerPixel) {
    // The test uses the stored size, as SetDisplayMode does.
    return m_Changer && m_Changer->Test(m_Params.m_Width, m_Params.m_Height, bitsPerPixel);
}

void CWindow::SetChangerKind(int kind) {
    _CreateChanger(kind);
}

void CWindow::_CreateChanger(int kind) {
    // The old changer is released before the new one is made, so two never exist at once.
    m_Changer.reset();
    if (kind == 1) {
        m_Changer = std::make_unique<CChangeDisplayDDraw>(this);
    } else {
        m_Changer = std::make_unique<CChangeDisplayWin32API>(this);
    }
}

bool CWindow::IsFullScreen() {
    // Full screen means the changer reports a change in effect. Without a changer the answer is
    // false.
    return m_Changer && m_Changer->IsChanged();
}
