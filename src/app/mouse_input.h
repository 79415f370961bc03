// The game's mouse: owns one mouse state and answers through it.
#pragma once

#include "app/input_device.h"
#include "app/mouse_state.h"

// Forwards mouse queries to the owned CMouseState. Without a valid state, button queries answer
// false, the wheel answers 0, GetCursorPos gives a value-initialised POINT and SetCursorPos
// returns false. Button and wheel queries go through _Ask, while the cursor methods check IsValid
// themselves. The two-integer overloads route through the POINT forms.
class CMouseInput : public CInputDevice<CMouseState> {
public:
    bool SetCursorPos(int32_t x, int32_t y) { return IsValid() && m_State->SetCursorPos(x, y); }
    bool SetCursorPos(POINT point) { return SetCursorPos(point.x, point.y); }
    POINT GetCursorPos() const { return IsValid() ? m_State->GetCursorPos() : POINT{}; }
    void GetCursorPos(int32_t& x, int32_t& y) const {
        POINT point = GetCursorPos();
        x = point.x;
        y = point.y;
    }
    bool IsLeftDown() const { return _Ask(&CMouseState::IsLeftDown); }
    bool IsRightDown() const { return _Ask(&CMouseState::IsRightDown); }
    bool IsMiddleDown() const { return _Ask(&CMouseState::IsMiddleDown); }
    bool IsLeftPressed() const { return _Ask(&CMouseState::IsLeftPressed); }
    bool IsRightPressed() const { return _Ask(&CMouseState::IsRightPressed); }
    bool IsMiddlePressed() const { return _Ask(&CMouseState::IsMiddlePressed); }
    bool IsLeftReleased() const { return _Ask(&CMouseState::IsLeftReleased); }
    bool IsRightReleased() const { return _Ask(&CMouseState::IsRightReleased); }
    bool IsMiddleReleased() const { return _Ask(&CMouseState::IsMiddleReleased); }
    int GetWheel() const { return _Ask(&CMouseState::GetWheel); }
};
