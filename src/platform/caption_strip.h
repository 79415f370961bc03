// The caption strip both hosts draw over the top of a full-screen window: a bar with
// minimise, restore and close buttons (each shown when the window's style asks for it:
// WS_MINIMIZEBOX, WS_MAXIMIZEBOX, WS_SYSMENU). Layout, hit test and drawing only; the
// host decides what a click sends.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace platform {

constexpr int32_t kCaptionStripHeight = 24;

enum class StripButton { None, Minimize, Restore, Close };

// The button under (x, y) of a strip `width` pixels wide, or None.
StripButton HitTestCaptionStrip(int32_t width, uint32_t style, int32_t x, int32_t y);

// The pointer over a shown strip: a move (button -1) or the left button (0) going down or up
// at (x, y). hover and pressed follow it; a click (down and up on the same button) answers
// the message that button sends (WM_SYSCOMMAND with SC_MINIMIZE or SC_RESTORE, or WM_CLOSE),
// anything else answers message 0.
struct StripCommand {
    uint32_t message = 0;
    uint32_t command = 0;  // the SC_* of WM_SYSCOMMAND
};
StripCommand TrackStripPointer(int32_t width, uint32_t style, int32_t x, int32_t y, int button,
                               bool down, StripButton& hover, StripButton& pressed);

// Draws the strip as 0x00RRGGBB words, width x kCaptionStripHeight, rows top-down: the
// window's title (Shift-JIS) on the left, the buttons on the right. The hovered button is
// lit; a pressed one darker.
std::vector<uint32_t> RenderCaptionStrip(int32_t width, uint32_t style, std::string_view sjisTitle,
                                         StripButton hovered, StripButton pressed);

// A short notice the host shows over the bottom of the picture ("Screenshot saved"): a bar of
// the strip's look, width x kCaptionStripHeight, with the text (Shift-JIS) on the left.
std::vector<uint32_t> RenderNoticeBar(int32_t width, std::string_view sjisText);

}  // namespace platform
