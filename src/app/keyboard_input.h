// The game's keyboard: owns one keyboard state and answers through it.
#pragma once

#include "app/input_device.h"
#include "app/keyboard_state.h"

class CKeyboardInput : public CInputDevice<CKeyboardState> {
public:
    bool IsDown(uint32_t virtualKey) const { return _Ask(&CKeyboardState::IsDown, virtualKey); }
    bool IsPressed(uint32_t virtualKey) const {
        return _Ask(&CKeyboardState::IsPressed, virtualKey);
    }
    bool IsReleased(uint32_t virtualKey) const {
        return _Ask(&CKeyboardState::IsReleased, virtualKey);
    }
};
