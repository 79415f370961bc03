// Game controllers as the player's pointer and keys. A device backend (SDL's game-controller
// layer) reports the pad's state once per frame; the mapper turns changes into the input the
// game already understands, through the host: the left stick moves the pointer freely; the
// d-pad puts it on the middle of the next button that way on screens that have buttons (the
// game names them through PadTargets; a press, repeated while held) and moves it by steps on
// screens without; A clicks where it is, B and Start cancel (Escape: in play, the menu), the
// shoulder buttons turn the wheel (the backlog), and a trigger held down holds Control (skip).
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

// The places the d-pad sends the pointer to: the buttons of the screen shown, as the game
// knows them (client coordinates).
class PadTargets {
public:
    virtual ~PadTargets() = default;
    // False on a screen without any: the d-pad then moves the pointer by steps.
    virtual bool HasTargets() const = 0;
    // Where the pointer goes for a d-pad press at `from` toward (dx, dy), a unit step on
    // screen (y down); false when nothing lies that way.
    virtual bool FindTarget(POINT from, int32_t dx, int32_t dy, POINT& target) const = 0;
};

class GamepadMapper {
public:
    static constexpr int16_t kStickDeadZone = 8000;
    static constexpr int32_t kStickSpeed = 12;  // pixels per frame at full tilt
    static constexpr int32_t kPadStep = 6;      // pixels per frame while the d-pad is held
    static constexpr int16_t kTriggerHeld = 16000;
    // A d-pad direction held down goes on to the next target after this many frames, then
    // every kRepeatEvery frames.
    static constexpr int kRepeatDelay = 24;
    static constexpr int kRepeatEvery = 8;

    // One frame: the state's changes since the last call become the host's input on the
    // host's main (active) window. Without targets (or with none on the screen), the d-pad
    // moves the pointer by steps.
    void Apply(HostBase& host, const GamepadState& state, const PadTargets* targets = nullptr);

private:
    // The d-pad direction that sends the pointer on this frame: the one just pressed, or the
    // one held long enough to repeat; 0 for none.
    uint32_t _Aim(const GamepadState& state, const GamepadState& last);

    GamepadState m_Last;
    uint32_t m_Held = 0;  // the direction last pressed, while it stays down
    int m_HeldFrames = 0;
};

}  // namespace platform
