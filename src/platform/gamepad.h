// Game controllers as the player's pointer and keys. A device backend (SDL's game-controller
// layer) reports the pad's state once per frame; the mapper turns changes into the input the
// game already understands, through the host: the left stick and the d-pad move the pointer,
// A clicks where it is, B and Start cancel (Escape: in play, the menu), the shoulder buttons
// turn the wheel (the backlog), and a trigger held down holds Control (skip).
#pragma once

#include <cstdint>

#include "platform/geometry.h"

namespace platform {

class HostBase;

enum class PadButton : uint32_t {
    A = 1u << 0,
    B = 1u << 1,
    Start = 1u << 2,
    LeftShoulder = 1u << 3,
    RightShoulder = 1u << 4,
    Up = 1u << 5,
    Down = 1u << 6,
    Left = 1u << 7,
    Right = 1u << 8,
};

struct GamepadState {
    bool connected = false;
    uint32_t buttons = 0;            // PadButton bits held
    int16_t stickX = 0, stickY = 0;  // the left stick, -32768..32767, y down
    int16_t trigger = 0;             // the larger of the two triggers, 0..32767

    bool Has(PadButton button) const { return (buttons & uint32_t(button)) != 0; }
};

// A source of pad states (SDL's controllers, or nothing).
class Gamepad {
public:
    virtual ~Gamepad() = default;
    // The state now; hot-plugged pads are picked up and dropped here.
    virtual GamepadState Poll() = 0;
};

class GamepadMapper {
public:
    static constexpr int16_t kStickDeadZone = 8000;
    static constexpr int32_t kStickSpeed = 12;  // pixels per frame at full tilt
    static constexpr int32_t kPadStep = 6;      // pixels per frame while the d-pad is held
    static constexpr int16_t kTriggerHeld = 16000;

    // One frame: the state's changes since the last call become the host's input on the
    // host's main (active) window.
    void Apply(HostBase& host, const GamepadState& state);

private:
    GamepadState m_Last;
};

}  // namespace platform
