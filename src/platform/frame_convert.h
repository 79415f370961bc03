// Conversion of a finished frame (15, 16, 24 or 32 bits per pixel) into 0x00RRGGBB words,
// the form in which both hosts keep what the window shows.
#pragma once

#include <cstdint>

#include "platform/geometry.h"
#include "platform/host.h"

namespace platform {

// True when the view can be read: pixels present, positive size, a known depth and a pitch
// that holds a row.
bool IsValidFrame(const FrameView& frame);

// A second picture in the converted form that receives the same pixels in the same pass:
// `origin` is its pixel for the frame's (0, 0), `pitch` words a row.
struct PixelMirror {
    uint32_t* origin = nullptr;
    int32_t pitch = 0;
};

// Converts `rect` (already clipped to the frame) into `dest`, whose row 0 is the frame's
// row 0 and whose pitch is `destPitch` words, and into `mirror` when given. 5- and 6-bit
// channels are widened by repeating their high bits, so white stays 0xFFFFFF. With a mirror,
// 32-bit rows bypass the cache on their way to both (neither is read back soon).
void ConvertFrameRect(const FrameView& frame, const RECT& rect, uint32_t* dest, int32_t destPitch,
                      const PixelMirror* mirror = nullptr);

}  // namespace platform
