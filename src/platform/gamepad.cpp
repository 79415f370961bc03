#include "platform/gamepad.h"

#include "platform/host_base.h"
#include "platform/messages.h"
#include "platform/virtual_keys.h"

namespace platform {
namespace {

// A stick axis past the dead zone as pixels per frame, growing with the tilt.
int32_t StickSpeed(int16_t axis) {
    const int32_t value = axis;
    const int32_t zone = GamepadMapper::kStickDeadZone;
    if (value > -zone && value < zone) return 0;
    const int32_t tilt = value > 0 ? value - zone : value + zone;
    return tilt * GamepadMapper::kStickSpeed / (32767 - zone) + (tilt > 0 ? 1 : -1);
}

}  // namespace

void GamepadMapper::Apply(HostBase& host, const GamepadState& state) {
    const GamepadState last = m_Last;
    m_Last = state;
    auto pressed = [&](PadButton button) { return state.Has(button) && !last.Has(button); };
    auto changed = [&](PadButton button) { return state.Has(button) != last.Has(button); };

    int32_t dx = StickSpeed(state.stickX), dy = StickSpeed(state.stickY);
    if (state.Has(PadButton::Left)) dx -= kPadStep;
    if (state.Has(PadButton::Right)) dx += kPadStep;
    if (state.Has(PadButton::Up)) dy -= kPadStep;
    if (state.Has(PadButton::Down)) dy += kPadStep;
    if (dx || dy) host.DevicePointerMove(dx, dy);

    if (changed(PadButton::A)) host.DeviceButton(MouseButton::Left, state.Has(PadButton::A));
    auto cancel = [](const GamepadState& pad) {
        return pad.Has(PadButton::B) || pad.Has(PadButton::Start);
    };
    if (cancel(state) != cancel(last)) host.DeviceKey(VK_ESCAPE, cancel(state));
    // The shoulders page the backlog: left goes back (the wheel turned away), right forward.
    if (pressed(PadButton::LeftShoulder)) host.DeviceWheel(WHEEL_DELTA);
    if (pressed(PadButton::RightShoulder)) host.DeviceWheel(-WHEEL_DELTA);

    const bool skip = state.trigger >= kTriggerHeld, skipped = last.trigger >= kTriggerHeld;
    if (skip != skipped) host.DeviceKey(VK_CONTROL, skip);
}

}  // namespace platform
