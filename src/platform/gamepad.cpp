/*
 * Turns one polled pad state per frame into pointer moves, clicks, wheel turns and keys on the
 * host, comparing it with the state kept from the previous call. The stick always moves the
 * pointer; the d-pad steps it, or on screens with targets picks a direction through _Aim and jumps
 * to what PadTargets finds. Buttons and trigger send input only on a change, so Apply needs each
 * frame's fresh state once.
 */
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
    // Past the dead zone the tilt is scaled linearly plus one pixel: 20000 gives tilt 12000, 12000
    // * 12 / 24767 = 5, plus 1, so 6 pixels; full tilt gives 13.
    if (value > -zone && value < zone) return 0;
    const int32_t tilt = value > 0 ? value - zone : value + zone;
    return tilt * GamepadMapper::kStickSpeed / (32767 - zone) + (tilt > 0 ? 1 : -1);
}

struct SDirection {
    PadButton button;
    int32_t dx, dy;
};
constexpr SDirection kDirections[] = {
    {PadButton::Up, 0, -1},
    {PadButton::Down, 0, 1},
    {PadButton::Left, -1, 0},
    {PadButton::Right, 1, 0},
};

const SDirection* FindDirection(uint32_t button) {
    for (const SDirection& direction : kDirections) {
        if (uint32_t(direction.button) == button) return &direction;
    }
    return nullptr;
}

}  // namespace

uint32_t GamepadMapper::_Aim(const GamepadState& state, const GamepadState& last) {
    // A newly pressed direction wins over the held one (in kDirections order when several go down
    // together) and restarts the repeat count.
    for (const SDirection& direction : kDirections) {
        if (state.Has(direction.button) && !last.Has(direction.button)) {
            m_Held = uint32_t(direction.button);
            m_HeldFrames = 0;
            return m_Held;
        }
    }
    if (!(state.buttons & m_Held)) {
        m_Held = 0;
        return 0;
    }
    // With 24 and 8, a held direction repeats on frames 24, 32, 40 and so on after its press.
    ++m_HeldFrames;
    const bool repeat =
        m_HeldFrames >= kRepeatDelay && (m_HeldFrames - kRepeatDelay) % kRepeatEvery == 0;
    return repeat ? m_Held : 0;
}

void GamepadMapper::Apply(HostBase& host, const GamepadState& state, const PadTargets* targets) {
    const GamepadState last = m_Last;
    m_Last = state;
    auto pressed = [&](PadButton button) { return state.Has(button) && !last.Has(button); };
    auto changed = [&](PadButton button) { return state.Has(button) != last.Has(button); };

    const SDirection* aim = FindDirection(_Aim(state, last));
    const bool jumps = targets && targets->HasTargets();
    int32_t dx = StickSpeed(state.stickX), dy = StickSpeed(state.stickY);
    for (const SDirection& direction : kDirections) {
        // On a screen with targets the d-pad only jumps and never also steps.
        if (jumps || !state.Has(direction.button)) continue;
        dx += direction.dx * kPadStep;
        dy += direction.dy * kPadStep;
    }
    if (dx || dy) host.DevicePointerMove(dx, dy);
    POINT from, to;
    if (jumps && aim && host.GetDevicePointer(from) &&
        targets->FindTarget(from, aim->dx, aim->dy, to))
        host.DevicePointerTo(to);

    if (changed(PadButton::A)) host.DeviceButton(MouseButton::Left, state.Has(PadButton::A));
    auto cancel = [](const GamepadState& pad) {
        return pad.Has(PadButton::B) || pad.Has(PadButton::Start);
    };
    // B and Start share one Escape: down with the first pressed, up only once both are released.
    if (cancel(state) != cancel(last)) host.DeviceKey(VK_ESCAPE, cancel(state));
    // The shoulders page the backlog: left goes back (the wheel turned away), right forward.
    if (pressed(PadButton::LeftShoulder)) host.DeviceWheel(WHEEL_DELTA);
    if (pressed(PadButton::RightShoulder)) host.DeviceWheel(-WHEEL_DELTA);

    // Control is pressed and released once each as the trigger crosses kTriggerHeld.
    const bool skip = state.trigger >= kTriggerHeld, skipped = last.trigger >= kTriggerHeld;
    if (skip != skipped) host.DeviceKey(VK_CONTROL, skip);
}

}  // namespace platform
