// Row helpers shared by the surface kinds: fills and depth conversions.
#pragma once

#include <cstddef>
#include <cstdint>

#include "graphics/pixel_format.h"

// Writes one stored pixel value into count pixels, eight per step then the remainder.
template <typename P>
void FillPixels(uint8_t* row, int32_t count, typename P::Stored value) {
    int32_t x = 0;
    for (; x + 8 <= count; x += 8) {
        for (int i = 0; i < 8; ++i) P::Store(row + (x + i) * P::kBytes, value);
    }
    for (; x < count; ++x) P::Store(row + x * P::kBytes, value);
}

// Converts count pixels of blue-green-red(-unused) bytes (srcBytes 3 or 4) into format P.
template <typename P>
void ConvertFromBgr(uint8_t* dst, const uint8_t* src, int32_t count, int srcBytes) {
    for (int32_t x = 0; x < count; ++x) {
        const uint8_t* s = src + size_t(x) * size_t(srcBytes);
        const COLORVALUE c = COLORVALUE(s[0]) | COLORVALUE(s[1]) << 8 | COLORVALUE(s[2]) << 16;
        P::Store(dst + x * P::kBytes, P::FromValue(c));
    }
}

// Converts count pixels of format P into blue-green-red triples.
template <typename P>
void ConvertToBgr24(uint8_t* dst, const uint8_t* src, int32_t count) {
    for (int32_t x = 0; x < count; ++x) {
        const COLORVALUE c = P::ToValue(P::Load(src + x * P::kBytes));
        dst[x * 3 + 0] = uint8_t(c);
        dst[x * 3 + 1] = uint8_t(c >> 8);
        dst[x * 3 + 2] = uint8_t(c >> 16);
    }
}
