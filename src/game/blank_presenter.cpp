/*
 * Keeps one zeroed 800 x 600 pixel buffer at the desktop's depth and presents it to the window on
 * each Update.
 */
#include "game/blank_presenter.h"

#include "platform/host.h"

namespace {

int32_t PitchFor(int32_t width, int depth) {
    // 15-bit pixels take two bytes, and rows round up to four bytes: width 3 at 24 bits gives 12,
    // not 9.
    const int32_t bytes = depth == 15 ? 2 : depth / 8;
    return (width * bytes + 3) & ~3;
}

}  // namespace

int CBlankPresenter::Update() {
    platform::Host& host = platform::GetHost();
    const int depth = host.GetDesktopBitsPerPixel();
    if (depth != m_Depth) {
        // The buffer is rebuilt only when the depth changes.
        m_Depth = depth;
        m_Pixels.assign(size_t(PitchFor(kWidth, depth)) * kHeight, 0);
    }
    platform::FrameView frame;
    frame.pixels = m_Pixels.data();
    frame.width = kWidth;
    frame.height = kHeight;
    frame.pitch = PitchFor(kWidth, depth);
    frame.bitsPerPixel = depth;
    return host.Present(m_Window, frame, nullptr, 0) ? 1 : 0;
}
