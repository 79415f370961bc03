// HostInput: the keyboard and mouse as a host keeps them: the 256-byte key array (mouse
// buttons under their virtual keys), the buttons held inside the client area, the cursor
// and its display counter. It turns key and button events into the messages the focused
// window receives; the host posts them.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/geometry.h"
#include "platform/messages.h"

namespace platform {

enum class MouseButton { Left = 0, Right = 1, Middle = 2 };

// What an IME message announces: the composition and the confirmed text at the time it
// was posted (more typing may be taken in before it is dispatched).
struct ImeText {
    std::string composition;
    int32_t caret = 0;
    std::string result;
};

struct HostMessage {
    uint32_t message = 0;  // 0: nothing to send
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    std::shared_ptr<const ImeText> ime;  // IME messages only
};

class HostInput {
public:
    void GetKeyboardState(uint8_t state[256]) const;

    // A key went down or up; vk may name a left/right key (VK_LCONTROL ...) and the message
    // carries the generic key. Nothing for a key outside 1..0xFE.
    HostMessage Key(uint32_t vk, bool down, uint32_t scanCode, bool repeat);
    // The physical button (after swapping) as the key array shows it.
    void SetButtonKey(MouseButton button, bool down);
    // A button went down or up inside the client area: the message for it.
    HostMessage Button(MouseButton button, bool down, POINT client);
    // The MK_* flags of the mouse messages: buttons held, Shift and Control.
    WPARAM MouseKeyFlags() const;
    // The focus left: held keys and buttons are let go (toggle states stay).
    void ReleaseHeld();

    bool AreButtonsSwapped() const { return m_ButtonsSwapped; }
    void SetButtonsSwapped(bool swapped) { m_ButtonsSwapped = swapped; }

    POINT GetCursor() const { return m_Cursor; }  // screen coordinates
    void SetCursor(POINT screen) { m_Cursor = screen; }
    // The display counter as ShowCursor returns it; `flipped` when visibility changed.
    int ShowCursor(bool show, bool& flipped);

private:
    void _SetKeyBit(uint32_t key, bool down);

    uint8_t m_Keys[256] = {};
    bool m_ButtonHeld[3] = {};
    bool m_ButtonsSwapped = false;
    POINT m_Cursor{};
    int m_CursorCount = 0;
};

}  // namespace platform
