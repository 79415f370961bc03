// DisplayModes: the emulated desktop a host reports: its depth (settable for tests and by
// the --desktop-depth option), the depths full screen is offered at, and its size.
#pragma once

#include <vector>

#include "platform/geometry.h"

namespace platform {

class DisplayModes {
public:
    int GetDesktopBits() const { return m_DesktopBits; }
    // 15, 16, 24 or 32; false (and no change) for anything else.
    bool SetDesktopBits(int bitsPerPixel);
    // Full screen at this size and depth: always for 0, else a supported depth (15 counts as 16).
    bool IsAvailable(int32_t width, int32_t height, int bitsPerPixel) const;
    void SetSupportedDepths(std::vector<int> depths) { m_SupportedDepths = std::move(depths); }

    SIZE GetScreenSize() const { return m_ScreenSize; }
    void SetScreenSize(SIZE size) { m_ScreenSize = size; }

private:
    int m_DesktopBits = 32;
    std::vector<int> m_SupportedDepths{16, 24, 32};
    SIZE m_ScreenSize{1920, 1080};
};

}  // namespace platform
