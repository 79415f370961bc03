// The window-message vocabulary shared by the engine and the platform layer: message
// numbers, their wParam/lParam packing and the handle types. The numbers and the packing
// are the conventional ones, so the engine's message handlers read the usual way
// (a wheel delta of 120 per notch in wParam's high word, client x/y in lParam, ...).
#pragma once

#include <cstdint>

namespace platform {
struct HostWindow;  // owned by the host; the engine only passes the handle around
}  // namespace platform

using WindowHandle = platform::HostWindow*;
using WPARAM = uintptr_t;
using LPARAM = intptr_t;
using LRESULT = intptr_t;

// Window procedure: the host calls it on the window thread for every message it dispatches.
using WindowProcedure = LRESULT (*)(WindowHandle window, uint32_t message, WPARAM wParam,
                                    LPARAM lParam);

// Messages.
constexpr uint32_t WM_NULL = 0x0000;
constexpr uint32_t WM_CREATE = 0x0001;
constexpr uint32_t WM_DESTROY = 0x0002;
constexpr uint32_t WM_MOVE = 0x0003;
constexpr uint32_t WM_SIZE = 0x0005;      // wParam SIZE_*, lParam client width | height << 16
constexpr uint32_t WM_ACTIVATE = 0x0006;  // low word of wParam: WA_*
constexpr uint32_t WM_SETFOCUS = 0x0007;
constexpr uint32_t WM_KILLFOCUS = 0x0008;
constexpr uint32_t WM_PAINT = 0x000F;  // repaint what GetHost().BeginPaint reports
constexpr uint32_t WM_CLOSE = 0x0010;
// wParam of a WM_CLOSE the host sends when the system asks the program to end: no question.
constexpr WPARAM kCloseWithoutAsking = 1;
constexpr uint32_t WM_QUIT = 0x0012;
constexpr uint32_t WM_ERASEBKGND = 0x0014;
constexpr uint32_t WM_SHOWWINDOW = 0x0018;
constexpr uint32_t WM_ACTIVATEAPP = 0x001C;  // wParam 1 activated, 0 deactivated
constexpr uint32_t WM_SETCURSOR = 0x0020;    // low word of lParam: HTCLIENT inside the client area
constexpr uint32_t WM_NCMOUSEMOVE = 0x00A0;  // the cursor over the caption (strip)
constexpr uint32_t WM_KEYDOWN = 0x0100;      // wParam virtual key, lParam KeyLParam()
constexpr uint32_t WM_KEYUP = 0x0101;
constexpr uint32_t WM_CHAR = 0x0102;        // wParam one Shift-JIS byte
constexpr uint32_t WM_SYSKEYDOWN = 0x0104;  // keys pressed with Alt held (and F10)
constexpr uint32_t WM_SYSKEYUP = 0x0105;
constexpr uint32_t WM_IME_STARTCOMPOSITION = 0x010D;
constexpr uint32_t WM_IME_ENDCOMPOSITION = 0x010E;
constexpr uint32_t WM_IME_COMPOSITION = 0x010F;  // lParam GCS_* flags of what changed
constexpr uint32_t WM_COMMAND = 0x0111;
constexpr uint32_t WM_SYSCOMMAND = 0x0112;  // wParam & 0xFFF0: SC_*
constexpr uint32_t WM_TIMER = 0x0113;
constexpr uint32_t WM_MOUSEMOVE = 0x0200;  // wParam MK_* flags, lParam client x | y << 16
constexpr uint32_t WM_LBUTTONDOWN = 0x0201;
constexpr uint32_t WM_LBUTTONUP = 0x0202;
constexpr uint32_t WM_LBUTTONDBLCLK = 0x0203;
constexpr uint32_t WM_RBUTTONDOWN = 0x0204;
constexpr uint32_t WM_RBUTTONUP = 0x0205;
constexpr uint32_t WM_RBUTTONDBLCLK = 0x0206;
constexpr uint32_t WM_MBUTTONDOWN = 0x0207;
constexpr uint32_t WM_MBUTTONUP = 0x0208;
constexpr uint32_t WM_MBUTTONDBLCLK = 0x0209;
// wParam: low word MK_* flags, high word signed delta (+120 per notch away from the user);
// lParam: screen x | y << 16.
constexpr uint32_t WM_MOUSEWHEEL = 0x020A;
constexpr uint32_t WM_IME_SETCONTEXT = 0x0281;
constexpr uint32_t WM_IME_NOTIFY = 0x0282;
constexpr uint32_t WM_IME_CHAR = 0x0286;
constexpr uint32_t WM_USER = 0x0400;
constexpr uint32_t WM_APP = 0x8000;

// WM_SYSCOMMAND commands (compare with wParam & 0xFFF0).
constexpr uint32_t SC_SIZE = 0xF000;
constexpr uint32_t SC_MOVE = 0xF010;
constexpr uint32_t SC_MINIMIZE = 0xF020;
constexpr uint32_t SC_MAXIMIZE = 0xF030;
constexpr uint32_t SC_CLOSE = 0xF060;
constexpr uint32_t SC_RESTORE = 0xF120;

// WM_ACTIVATE states.
constexpr uint32_t WA_INACTIVE = 0;
constexpr uint32_t WA_ACTIVE = 1;
constexpr uint32_t WA_CLICKACTIVE = 2;

// WM_SIZE kinds.
constexpr uint32_t SIZE_RESTORED = 0;
constexpr uint32_t SIZE_MINIMIZED = 1;
constexpr uint32_t SIZE_MAXIMIZED = 2;

// Mouse-message key flags (wParam).
constexpr uint32_t MK_LBUTTON = 0x0001;
constexpr uint32_t MK_RBUTTON = 0x0002;
constexpr uint32_t MK_SHIFT = 0x0004;
constexpr uint32_t MK_CONTROL = 0x0008;
constexpr uint32_t MK_MBUTTON = 0x0010;

constexpr int WHEEL_DELTA = 120;

// WM_SETCURSOR hit test.
constexpr uint32_t HTCLIENT = 1;
constexpr uint32_t HTCAPTION = 2;

// WM_IME_COMPOSITION flags (lParam).
constexpr uint32_t GCS_COMPSTR = 0x0008;
constexpr uint32_t GCS_CURSORPOS = 0x0080;
constexpr uint32_t GCS_RESULTSTR = 0x0800;

// Packing helpers.
constexpr uint16_t LOWORD(uintptr_t value) {
    return uint16_t(value & 0xFFFF);
}
constexpr uint16_t HIWORD(uintptr_t value) {
    return uint16_t((value >> 16) & 0xFFFF);
}
constexpr LPARAM MAKELPARAM(int low, int high) {
    return LPARAM(uint32_t(uint16_t(low)) | (uint32_t(uint16_t(high)) << 16));
}
constexpr WPARAM MAKEWPARAM(int low, int high) {
    return WPARAM(uint32_t(uint16_t(low)) | (uint32_t(uint16_t(high)) << 16));
}
// Signed coordinates of a mouse message.
constexpr int GET_X_LPARAM(LPARAM lParam) {
    return int(int16_t(LOWORD(uintptr_t(lParam))));
}
constexpr int GET_Y_LPARAM(LPARAM lParam) {
    return int(int16_t(HIWORD(uintptr_t(lParam))));
}
constexpr int GET_WHEEL_DELTA_WPARAM(WPARAM wParam) {
    return int(int16_t(HIWORD(wParam)));
}

// lParam of a key message: repeat count 1, the scan code, bit 29 with Alt held, bit 30 when
// the key was down before, bit 31 on release.
constexpr LPARAM KeyLParam(uint32_t scanCode, bool wasDown, bool released, bool alt = false) {
    return LPARAM(1u | ((scanCode & 0xFF) << 16) | (alt ? 1u << 29 : 0u) |
                  (wasDown ? 1u << 30 : 0u) | (released ? 1u << 31 : 0u));
}
