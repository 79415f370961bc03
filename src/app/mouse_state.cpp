/*
 * Catches buttons and wheel notches from window messages into held flags, click latches and a
 * wheel accumulator. Once per frame, Update copies these into one of two slots per button and into
 * the frame's wheel value, so pressed and released compare the two slots. An inactive window, or a
 * cursor outside the client area, clears all state. Cursor positions go through the host and are
 * converted between screen and client coordinates except in full screen.
 */
#include "app/mouse_state.h"

#include "app/app_base.h"
#include "app/app_manager.h"
#include "platform/host.h"

CMouseState::CMouseState() {
    CAppManager& manager = CAppManager::GetInstance();
    // The listener stays registered until the destructor removes it.
    manager.AddWindowListener(&m_Listener);
    m_HWnd = manager.GetHWnd();
    if (CAppBase* app = manager.GetWindowOwner()) m_Window = app->GetWindow();
}

CMouseState::~CMouseState() {
    CAppManager::GetInstance().RemoveWindowListener(&m_Listener);
}

LRESULT CMouseState::_OnMessage(WindowHandle window, uint32_t message, WPARAM wParam,
                                LPARAM lParam) {
    switch (message) {
        case WM_MOUSEMOVE:
            // Move messages carry the real button flags, so a missed down or up message is
            // corrected at the next move.
            m_Held[kLeft] = (wParam & MK_LBUTTON) != 0;
            m_Held[kRight] = (wParam & MK_RBUTTON) != 0;
            m_Held[kMiddle] = (wParam & MK_MBUTTON) != 0;
            break;
        case WM_LBUTTONDOWN:
            _OnButton(kLeft, true);
            break;
        case WM_RBUTTONDOWN:
            _OnButton(kRight, true);
            break;
        case WM_MBUTTONDOWN:
            _OnButton(kMiddle, true);
            break;
        case WM_LBUTTONUP:
            _OnButton(kLeft, false);
            break;
        case WM_RBUTTONUP:
            _OnButton(kRight, false);
            break;
        case WM_MBUTTONUP:
            _OnButton(kMiddle, false);
            break;
        case WM_MOUSEWHEEL:
            // Away from the user is positive in the message and negative here; a partial
            // notch counts nothing.
            m_WheelAccumulator += GET_WHEEL_DELTA_WPARAM(wParam) / -WHEEL_DELTA;
            break;
        default:
            break;
    }
    return 0;
}

void CMouseState::_OnButton(Button button, bool down) {
    // A click is latched only on a fresh down, so it still counts if the button is released before
    // the next Update.
    if (down && !m_Held[button]) m_Clicked[button] = true;
    m_Held[button] = down;
}

void CMouseState::_Clear() {
    m_Buttons = {};
    m_Held = {};
    m_Clicked = {};
    m_Wheel = 0;
    m_WheelAccumulator = 0;
    m_Current = 0;
}

bool CMouseState::_IsFullScreen() const {
    return m_Window && m_Window->IsFullScreen();
}

bool CMouseState::Update() {
    m_Lock.Expire();
    if (m_Window && !m_Window->IsActive()) {
        _Clear();
        return true;
    }
    // The notches gathered since the last update become this frame's wheel value.
    m_Wheel = m_WheelAccumulator;
    m_WheelAccumulator = 0;
    m_Current = 1 - m_Current;
    for (int button = 0; button < 3; ++button) {
        // A press and release inside one frame still shows as down for one update.
        m_Buttons[button][m_Current] = m_Held[button] || m_Clicked[button];
    }
    m_Clicked = {};
    // Without a window handle, the client-area test is skipped.
    if (!m_HWnd) return true;
    SIZE client = platform::GetHost().GetClientSize(m_HWnd);
    POINT cursor = GetCursorPos();
    // Outside the client rectangle, everything is cleared, including the sample just taken.
    if (RECT{0, 0, client.cx, client.cy}.Contains(cursor.x, cursor.y)) return true;
    _Clear();
    return true;
}

bool CMouseState::SetCursorPos(int32_t x, int32_t y) {
    platform::Host& host = platform::GetHost();
    POINT point{x, y};
    // Outside full screen, the client point is first converted to screen coordinates. A failed
    // conversion returns false and leaves the cursor where it is.
    if (!_IsFullScreen() && !host.ClientToScreen(m_HWnd, point)) return false;
    return host.SetCursorPos(point.x, point.y);
}

POINT CMouseState::GetCursorPos() const {
    platform::Host& host = platform::GetHost();
    POINT point;
    host.GetCursorPos(point);
    if (!_IsFullScreen()) host.ScreenToClient(m_HWnd, point);
    return point;
}

void CMouseState::GetCursorPos(int32_t& x, int32_t& y) const {
    POINT point = GetCursorPos();
    x = point.x;
    y = point.y;
}

bool CMouseState::IsDown(Button button) const {
    return !IsLocked() && m_Buttons[button][m_Current];
}

bool CMouseState::IsPressed(Button button) const {
    // Pressed means the previous slot is up and the current slot is down; released is the reverse.
    return !IsLocked() && !m_Buttons[button][1 - m_Current] && m_Buttons[button][m_Current];
}

bool CMouseState::IsReleased(Button button) const {
    return !IsLocked() && m_Buttons[button][1 - m_Current] && !m_Buttons[button][m_Current];
}
