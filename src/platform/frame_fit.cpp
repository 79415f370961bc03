#include "platform/frame_fit.h"

#include <algorithm>
#include <cmath>

namespace platform {
namespace {

// Rounds toward minus infinity, so positions left of or above the target stay outside.
int32_t FloorDiv(int64_t a, int64_t b) {
    int64_t quotient = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) --quotient;
    return int32_t(quotient);
}

RECT Centered(SIZE output, int32_t width, int32_t height) {
    const int32_t left = (output.cx - width) / 2, top = (output.cy - height) / 2;
    return RECT{left, top, left + width, top + height};
}

}  // namespace

FrameFit FitFrame(SIZE frame, SIZE output, ScaleMode mode) {
    FrameFit fit{};
    if (frame.cx <= 0 || frame.cy <= 0 || output.cx <= 0 || output.cy <= 0) return fit;
    const double scale = std::min(double(output.cx) / frame.cx, double(output.cy) / frame.cy);
    const auto whole = int32_t(std::floor(scale));
    if (mode == ScaleMode::Integer && whole >= 1) {
        fit.target = Centered(output, frame.cx * whole, frame.cy * whole);
        fit.prescale = whole;
        return fit;
    }
    const auto width = std::max<int32_t>(1, int32_t(std::lround(frame.cx * scale)));
    const auto height = std::max<int32_t>(1, int32_t(std::lround(frame.cy * scale)));
    fit.target = Centered(output, width, height);
    fit.prescale = mode == ScaleMode::Sharp ? std::max(1, whole) : 1;
    // A fit that is itself a whole multiple needs no filter, whatever the mode.
    const bool exact =
        width % frame.cx == 0 && height % frame.cy == 0 && width / frame.cx == height / frame.cy;
    fit.filtered = !exact;
    if (exact) fit.prescale = width / frame.cx;
    return fit;
}

POINT OutputToFrame(const FrameFit& fit, SIZE frame, POINT output) {
    const int32_t width = std::max(1, fit.target.Width()),
                  height = std::max(1, fit.target.Height());
    // The frame pixel under the output pixel's middle, as nearest-pixel scaling samples it.
    return POINT{FloorDiv((2 * int64_t(output.x - fit.target.left) + 1) * frame.cx, 2 * width),
                 FloorDiv((2 * int64_t(output.y - fit.target.top) + 1) * frame.cy, 2 * height)};
}

POINT FrameToOutput(const FrameFit& fit, SIZE frame, POINT point) {
    const int64_t width = fit.target.Width(), height = fit.target.Height();
    return POINT{fit.target.left + FloorDiv((2 * int64_t(point.x) + 1) * width, 2 * frame.cx),
                 fit.target.top + FloorDiv((2 * int64_t(point.y) + 1) * height, 2 * frame.cy)};
}

}  // namespace platform
