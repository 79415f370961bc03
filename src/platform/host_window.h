// HostWindow: one window of a host: what the engine set (procedure, title, style, place,
// client size), its state (shown, minimised, full screen, caption strip), the part waiting
// for WM_PAINT, and the pixels its client area shows. Backends derive from it to keep their
// own handles.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/caption_strip.h"
#include "platform/frame_convert.h"
#include "platform/host.h"
#include "platform/process_memory.h"

namespace platform {

struct HostWindow {
    virtual ~HostWindow() = default;

    WindowProcedure procedure = nullptr;
    void* userData = nullptr;
    std::string title;  // Shift-JIS
    std::string iconPng;
    uint32_t style = 0;
    int32_t x = 0, y = 0;  // outer top-left while windowed
    int32_t clientWidth = 0, clientHeight = 0;
    bool visible = false;
    bool minimized = false;
    int fullScreenBits = 0;  // 0: windowed
    bool stripShown = false;
    StripButton stripHover = StripButton::None;
    StripButton stripPressed = StripButton::None;
    RECT invalid{};
    bool erasePending = false;
    // What the client area shows, 0x00RRGGBB, top-down.
    std::vector<uint32_t, PictureAllocator<uint32_t>> contents;
    // The window as the desktop shows it, in the pointer's units, when the player resized it
    // or it fills the screen: the client picture is fitted into it. Empty: the client size.
    SIZE output{};
    // A notice shown over the bottom of the picture until the clock reaches noticeEnd.
    std::string notice;  // Shift-JIS; empty: none
    uint32_t noticeEnd = 0;

    RECT ClientRect() const { return RECT{0, 0, clientWidth, clientHeight}; }
    SIZE ClientSize() const { return SIZE{clientWidth, clientHeight}; }
    SIZE OutputSize() const { return output.cx > 0 && output.cy > 0 ? output : ClientSize(); }

    // A new client size: the contents start black and all of it waits for a paint.
    void Resize(int32_t width, int32_t height);
    // Adds part of the client area (null: all of it) to what waits for WM_PAINT.
    void Invalidate(const RECT* rect, bool erase);
    // The part that waited for WM_PAINT; it no longer waits.
    RECT TakeInvalid();
    // Copies the given rectangles of a frame (null or 0 of them: the whole frame) into the
    // contents (and the mirror, when given), clipped to the frame and the client area;
    // `copied` hears of each one.
    void CopyFrame(const FrameView& frame, const RECT* rects, size_t count,
                   const PixelMirror* mirror, const std::function<void(const RECT&)>& copied);

    // The client picture as the player sees it: the contents with the caption strip and the
    // notice drawn over them, 0x00RRGGBB, top-down.
    std::vector<uint32_t> ComposedPixels() const;

    // Whether a client point lies on the shown caption strip.
    bool IsOverStrip(POINT client) const;
};

}  // namespace platform
