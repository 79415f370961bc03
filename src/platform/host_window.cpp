/*
 * Keeps a window's client picture and the area waiting for a repaint. Resize reallocates the
 * contents and marks all of them as waiting. Invalidate grows the waiting rectangle, and
 * TakeInvalid hands it out and clears it. CopyFrame writes clipped frame rectangles into the
 * contents. ComposedPixels draws the caption strip and the notice over a copy of the contents.
 */
#include "platform/host_window.h"

#include "platform/frame_convert.h"

namespace platform {

void HostWindow::Resize(int32_t width, int32_t height) {
    clientWidth = width;
    clientHeight = height;
    // Every pixel becomes 0, which is black. A 640x480 client gets 307200 entries; the size_t
    // casts compute that product outside int32_t.
    contents.assign(size_t(width) * size_t(height), 0);
    // Cleared first so that the following Invalidate covers exactly the new client rectangle
    // instead of merging with an area left from the old size.
    invalid = RECT{};
    Invalidate(nullptr, true);
}

void HostWindow::Invalidate(const RECT* rect, bool erase) {
    RECT area;
    // A null rect means the whole client area, and any given rect is clipped to the client area.
    IntersectRect(area, rect ? *rect : ClientRect(), ClientRect());
    invalid = UnionRect(invalid, area);
    erasePending = erasePending || erase;
}

RECT HostWindow::TakeInvalid() {
    const RECT area = invalid;
    invalid = RECT{};
    return area;
}

void HostWindow::CopyFrame(const FrameView& frame, const RECT* rects, size_t count,
                           const PixelMirror* mirror,
                           const std::function<void(const RECT&)>& copied) {
    RECT bounds;
    // Each copy is bounded by both the frame and the client area, so an 800x600 frame in a 640x480
    // client gets bounds of 0,0 to 640,480.
    IntersectRect(bounds, RECT{0, 0, frame.width, frame.height}, ClientRect());
    auto copy = [&](const RECT& rect) {
        RECT clipped;
        IntersectRect(clipped, rect, bounds);
        if (clipped.IsEmpty()) return;
        ConvertFrameRect(frame, clipped, contents.data(), clientWidth, mirror);
        copied(clipped);
    };
    // With no rectangles, the whole clipped frame is copied as one rectangle.
    if (!rects || count == 0) {
        copy(bounds);
    } else {
        for (size_t i = 0; i < count; ++i) copy(rects[i]);
    }
}

std::vector<uint32_t> HostWindow::ComposedPixels() const {
    std::vector<uint32_t> pixels(contents.begin(), contents.end());
    const size_t width = size_t(clientWidth);
    // A bar's rows over the picture, from row `top` on.
    auto overlay = [&](const std::vector<uint32_t>& bar, int32_t top) {
        // Skips a bar that would reach outside the picture, for example a notice whose top goes
        // negative when clientHeight is below kCaptionStripHeight.
        if (bar.empty() || top < 0 || top + kCaptionStripHeight > clientHeight) return;
        std::copy(bar.begin(), bar.end(), pixels.begin() + ptrdiff_t(size_t(top) * width));
    };
    if (stripShown)
        overlay(RenderCaptionStrip(clientWidth, style, title, stripHover, stripPressed), 0);
    if (!notice.empty())
        overlay(RenderNoticeBar(clientWidth, notice), clientHeight - kCaptionStripHeight);
    return pixels;
}

bool HostWindow::IsOverStrip(POINT client) const {
    return stripShown && client.y >= 0 && client.y < kCaptionStripHeight && client.x >= 0 &&
           client.x < clientWidth;
}

}  // namespace platform
