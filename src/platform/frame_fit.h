// Where the game's picture lands in a window of any size: scaled to fit with its aspect
// kept and centred, the rest black (letterbox), and how pointer positions on the window map
// back onto the picture's pixels. Pure arithmetic, shared by both hosts.
#pragma once

#include <cstdint>

#include "platform/geometry.h"

namespace platform {

enum class ScaleMode {
    Integer,  // whole multiples only (smaller windows shrink the picture smoothly)
    Smooth,   // fills the window, filtered
    Sharp,    // the largest whole multiple by repeating pixels, then filtered to fit
};

struct FrameFit {
    RECT target;            // the picture's place in the output
    int32_t prescale = 1;   // Sharp: whole multiple taken first by repeating pixels
    bool filtered = false;  // the last step to `target` is filtered (not pixel repeats)
};

// The fit of a frame in an output; an empty output gives an empty target.
FrameFit FitFrame(SIZE frame, SIZE output, ScaleMode mode);

// A position on the output (pixel index) as a pixel of the frame; outside the target it
// lies outside the frame.
POINT OutputToFrame(const FrameFit& fit, SIZE frame, POINT output);
// The output pixel at the middle of a frame pixel.
POINT FrameToOutput(const FrameFit& fit, SIZE frame, POINT point);

}  // namespace platform
