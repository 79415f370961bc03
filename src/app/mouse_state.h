// The mouse: buttons and wheel caught from window messages, sampled once per frame into one
// of two buffers; the cursor position read from the host. Leaving the client area or the
// window becoming inactive clears every button, so nothing fires from outside the game.
#pragma once

#include <array>
#include <cstdint>

#include "app/input_lock.h"
#include "app/window_listener.h"
#include "platform/geometry.h"

class CWindow;

class CMouseState {
public:
    enum Button { kLeft = 0, kRight = 1, kMiddle = 2 };

    // Listens to the calling thread's application window from construction to destruction.
    CMouseState();
    virtual ~CMouseState();
    CMouseState(const CMouseState&) = delete;
    CMouseState& operator=(const CMouseState&) = delete;

    bool Update();
    // Client coordinates (screen coordinates coincide in full screen).
    bool SetCursorPos(int32_t x, int32_t y);
    bool SetCursorPos(POINT point) { return SetCursorPos(point.x, point.y); }
    POINT GetCursorPos() const;
    void GetCursorPos(int32_t& x, int32_t& y) const;
    bool IsDown(Button button) const;
    bool IsPressed(Button button) const;
    bool IsReleased(Button button) const;
    bool IsLeftDown() const { return IsDown(kLeft); }
    bool IsRightDown() const { return IsDown(kRight); }
    bool IsMiddleDown() const { return IsDown(kMiddle); }
    bool IsLeftPressed() const { return IsPressed(kLeft); }
    bool IsRightPressed() const { return IsPressed(kRight); }
    bool IsMiddlePressed() const { return IsPressed(kMiddle); }
    bool IsLeftReleased() const { return IsReleased(kLeft); }
    bool IsRightReleased() const { return IsReleased(kRight); }
    bool IsMiddleReleased() const { return IsReleased(kMiddle); }
    // Notches of the last update: positive toward the user.
    int GetWheel() const { return IsLocked() ? 0 : m_Wheel; }
    void LockMs(uint32_t milliseconds) { m_Lock.LockMs(milliseconds); }
    void LockFrames(uint32_t frames) { m_Lock.LockFrames(frames); }
    bool IsLocked() const { return m_Lock.IsLocked(); }
    bool IsValid() const { return true; }

private:
    // Buttons and wheel from the window's messages; never consumes them.
    LRESULT _OnMessage(WindowHandle window, uint32_t message, WPARAM wParam, LPARAM lParam);
    void _OnButton(Button button, bool down);
    void _Clear();
    bool _IsFullScreen() const;

    CForwardingListener<CMouseState, &CMouseState::_OnMessage> m_Listener{*this};
    WindowHandle m_HWnd = nullptr;
    CWindow* m_Window = nullptr;
    int m_Current = 0;
    std::array<std::array<bool, 2>, 3> m_Buttons{};  // [button][buffer]
    int m_Wheel = 0;
    CInputLock m_Lock;
    std::array<bool, 3> m_Held{};
    std::array<bool, 3> m_Clicked{};
    int m_WheelAccumulator = 0;
};
