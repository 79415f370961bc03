/*
 * Checks and answers queries about the emulated desktop's colour depths. Depth 0 is always
 * available, and 15 is looked up as 16 in the supported list.
 */
#include "platform/display_modes.h"

#include <algorithm>

namespace platform {

bool DisplayModes::SetDesktopBits(int bitsPerPixel) {
    if (bitsPerPixel != 15 && bitsPerPixel != 16 && bitsPerPixel != 24 && bitsPerPixel != 32)
        return false;
    m_DesktopBits = bitsPerPixel;
    return true;
}

bool DisplayModes::IsAvailable(int32_t width, int32_t height, int bitsPerPixel) const {
    if (bitsPerPixel == 0) return true;
    if (bitsPerPixel == 15) bitsPerPixel = 16;
    if (width <= 0 || height <= 0) return false;
    return std::find(m_SupportedDepths.begin(), m_SupportedDepths.end(), bitsPerPixel) !=
           m_SupportedDepths.end();
}

}  // namespace platform
