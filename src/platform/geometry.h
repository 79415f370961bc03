// Rectangles, points, sizes and colour values as the engine passes them around.
#pragma once

#include <algorithm>
#include <cstdint>

// Right and bottom are exclusive.
struct RECT {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;

    int32_t Width() const { return right - left; }
    int32_t Height() const { return bottom - top; }
    bool IsEmpty() const { return right <= left || bottom <= top; }
    bool Contains(int32_t x, int32_t y) const {
        return x >= left && x < right && y >= top && y < bottom;
    }
    friend bool operator==(const RECT&, const RECT&) = default;
};

struct POINT {
    int32_t x = 0;
    int32_t y = 0;
    friend bool operator==(const POINT&, const POINT&) = default;
};

struct SIZE {
    int32_t cx = 0;
    int32_t cy = 0;
    friend bool operator==(const SIZE&, const SIZE&) = default;
};

inline RECT MakeRect(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    return RECT{left, top, right, bottom};
}

// Intersection; false (and an empty result) when the two do not overlap.
inline bool IntersectRect(RECT& out, const RECT& a, const RECT& b) {
    out.left = std::max(a.left, b.left);
    out.top = std::max(a.top, b.top);
    out.right = std::min(a.right, b.right);
    out.bottom = std::min(a.bottom, b.bottom);
    if (out.IsEmpty()) {
        out = RECT{};
        return false;
    }
    return true;
}

// Smallest rectangle holding both; an empty side does not count.
inline RECT UnionRect(const RECT& a, const RECT& b) {
    if (a.IsEmpty()) return b;
    if (b.IsEmpty()) return a;
    return RECT{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                std::max(a.bottom, b.bottom)};
}

// Colour value: 0x00RRGGBB, blue in the low byte (pixels and blends).
using COLORVALUE = uint32_t;
// Colour reference: 0x00BBGGRR, red in the low byte (fills, colour keys, text colours).
using COLORREF = uint32_t;

constexpr COLORREF MakeColorRef(uint8_t r, uint8_t g, uint8_t b) {
    return uint32_t(r) | (uint32_t(g) << 8) | (uint32_t(b) << 16);
}
constexpr uint8_t ColorRefRed(COLORREF c) {
    return uint8_t(c);
}
constexpr uint8_t ColorRefGreen(COLORREF c) {
    return uint8_t(c >> 8);
}
constexpr uint8_t ColorRefBlue(COLORREF c) {
    return uint8_t(c >> 16);
}
