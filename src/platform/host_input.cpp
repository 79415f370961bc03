/*
 * Keeps the key array and held buttons behind HostInput and turns key and button events into the
 * messages a window receives. Key first updates the sided and generic key bits, then picks a
 * system or plain key message and builds its lParam from the state before the event. Button and
 * MouseKeyFlags share m_ButtonHeld, indexed by the logical button. SetButtonKey writes the key
 * array on its own, with Left and Right swapped when the buttons are. ShowCursor keeps a counter
 * that means visible at zero or above.
 */
#include "platform/host_input.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "platform/virtual_keys.h"

namespace platform {
namespace {

// Indexed by the MouseButton value (Left 0, Right 1, Middle 2), so the order here must follow the
// enum.
constexpr uint32_t kButtonDown[3] = {WM_LBUTTONDOWN, WM_RBUTTONDOWN, WM_MBUTTONDOWN};
constexpr uint32_t kButtonUp[3] = {WM_LBUTTONUP, WM_RBUTTONUP, WM_MBUTTONUP};
constexpr uint32_t kButtonFlag[3] = {MK_LBUTTON, MK_RBUTTON, MK_MBUTTON};
constexpr uint32_t kButtonKey[3] = {VK_LBUTTON, VK_RBUTTON, VK_MBUTTON};

// The generic key a left/right key also sets.
uint32_t GenericKey(uint32_t vk) {
    switch (vk) {
        case VK_LSHIFT:
        case VK_RSHIFT:
            return VK_SHIFT;
        case VK_LCONTROL:
        case VK_RCONTROL:
            return VK_CONTROL;
        case VK_LMENU:
        case VK_RMENU:
            return VK_MENU;
        default:
            return vk;
    }
}

// The left/right pair of a generic key, or 0.
std::pair<uint32_t, uint32_t> SidedKeys(uint32_t generic) {
    switch (generic) {
        case VK_SHIFT:
            return {VK_LSHIFT, VK_RSHIFT};
        case VK_CONTROL:
            return {VK_LCONTROL, VK_RCONTROL};
        case VK_MENU:
            return {VK_LMENU, VK_RMENU};
        default:
            return {0, 0};
    }
}

}  // namespace

void HostInput::GetKeyboardState(uint8_t state[256]) const {
    std::copy(std::begin(m_Keys), std::end(m_Keys), state);
}

void HostInput::_SetKeyBit(uint32_t key, bool down) {
    // The toggle bit flips only on a fresh press; a down event while the key is already down
    // leaves it as it is.
    if (down && !(m_Keys[key] & kKeyDown)) m_Keys[key] ^= kKeyToggled;
    m_Keys[key] = uint8_t(down ? (m_Keys[key] | kKeyDown) : (m_Keys[key] & ~kKeyDown));
}

HostMessage HostInput::Key(uint32_t vk, bool down, uint32_t scanCode, bool repeat) {
    // Rejecting 0 and anything above 0xFE keeps every index into the 256-byte array in range.
    if (vk == 0 || vk > 0xFE) return {};
    const uint32_t generic = GenericKey(vk);
    // Read before the bits change, so the previous-state bit in lParam describes the key as it was
    // before this event.
    const bool wasDown = (m_Keys[generic] & kKeyDown) != 0;
    const auto [left, right] = SidedKeys(generic);
    // A generic key (from a script) stands for its left one; the generic key stays down
    // while either side is.
    _SetKeyBit(generic == vk && left ? left : vk, down);
    // Example: left Shift down, right Shift down, left Shift up: the right bit is still set, so
    // VK_SHIFT stays down.
    if (left) _SetKeyBit(generic, ((m_Keys[left] | m_Keys[right]) & kKeyDown) != 0);
    // The generic == VK_MENU test makes Alt's own release a system key, although its down bit is
    // already cleared by then.
    const bool alt = (m_Keys[VK_MENU] & kKeyDown) != 0 || generic == VK_MENU;
    const bool system = alt || generic == VK_F10;
    const uint32_t message =
        down ? (system ? WM_SYSKEYDOWN : WM_KEYDOWN) : (system ? WM_SYSKEYUP : WM_KEYUP);
    // Key-up always reports "previously down" and sets the transition flag. Key-down reports it
    // when the key was already down or the event is a repeat.
    return HostMessage{message, generic,
                       KeyLParam(scanCode, down ? (wasDown || repeat) : true, !down, alt)};
}

void HostInput::SetButtonKey(MouseButton button, bool down) {
    const int index = int(button);
    // With swapped buttons, logical Left (0) becomes 1, which sets the VK_RBUTTON bit, and Right
    // sets VK_LBUTTON; Middle is never swapped.
    const int physical = (m_ButtonsSwapped && button != MouseButton::Middle) ? 1 - index : index;
    if (down)
        m_Keys[kButtonKey[physical]] |= kKeyDown;
    else
        m_Keys[kButtonKey[physical]] &= ~kKeyDown;
}

HostMessage HostInput::Button(MouseButton button, bool down, POINT client) {
    const int index = int(button);
    // Kept by logical button with no swap, so the MK_* flags follow the messages rather than the
    // key array.
    m_ButtonHeld[index] = down;
    return HostMessage{down ? kButtonDown[index] : kButtonUp[index], MouseKeyFlags(),
                       MAKELPARAM(client.x, client.y)};
}

WPARAM HostInput::MouseKeyFlags() const {
    WPARAM flags = 0;
    for (int b = 0; b < 3; ++b)
        if (m_ButtonHeld[b]) flags |= kButtonFlag[b];
    if (m_Keys[VK_SHIFT] & kKeyDown) flags |= MK_SHIFT;
    if (m_Keys[VK_CONTROL] & kKeyDown) flags |= MK_CONTROL;
    return flags;
}

void HostInput::ReleaseHeld() {
    // Masking with kKeyToggled clears every down bit and keeps only the toggle states.
    for (uint8_t& key : m_Keys) key &= kKeyToggled;
    for (bool& held : m_ButtonHeld) held = false;
}

int HostInput::ShowCursor(bool show, bool& flipped) {
    // Starting at 0, one hide gives -1 and flips visibility; a second hide gives -2 and does not
    // flip.
    const bool wasVisible = m_CursorCount >= 0;
    m_CursorCount += show ? 1 : -1;
    flipped = (m_CursorCount >= 0) != wasVisible;
    return m_CursorCount;
}

}  // namespace platform
