// Pixel depths, their packing, and the traits the pixel loops are written over.
#pragma once

#include <cstdint>
#include <cstring>

#include "platform/geometry.h"

// 555 and 565 packing truncates; unpacking leaves the low bits zero.
constexpr uint16_t PackRGB555(COLORVALUE c) {
    return uint16_t(((c >> 19) & 0x1F) << 10 | ((c >> 11) & 0x1F) << 5 | ((c >> 3) & 0x1F));
}
constexpr uint16_t PackRGB565(COLORVALUE c) {
    return uint16_t(((c >> 19) & 0x1F) << 11 | ((c >> 10) & 0x3F) << 5 | ((c >> 3) & 0x1F));
}
constexpr COLORVALUE UnpackRGB555(uint16_t p) {
    return COLORVALUE((p >> 7) & 0xF8) << 16 | COLORVALUE((p >> 2) & 0xF8) << 8 |
           COLORVALUE((p & 0x1F) << 3);
}
constexpr COLORVALUE UnpackRGB565(uint16_t p) {
    return COLORVALUE((p >> 8) & 0xF8) << 16 | COLORVALUE((p >> 3) & 0xFC) << 8 |
           COLORVALUE((p & 0x1F) << 3);
}

// COLORREF 0x00BBGGRR <-> colour value 0x00RRGGBB: swap the low and the high byte.
constexpr COLORVALUE ColorRefToValue(COLORREF c) {
    return (c & 0x0000FF00u) | (c & 0xFFu) << 16 | (c >> 16 & 0xFFu);
}

// 0 for 15 bpp, 1 for 16, 2 for 24, 3 for 32; -1 for anything else.
constexpr int DepthClass(int bpp) {
    return bpp == 15 ? 0 : bpp == 16 ? 1 : bpp == 24 ? 2 : bpp == 32 ? 3 : -1;
}
constexpr int BytesPerPixel(int bpp) {
    return bpp == 15 ? 2 : bpp / 8;
}
// Bytes per row rounded up to a multiple of 4.
constexpr int32_t PitchForWidth(int32_t width, int bytesPerPixel) {
    return (width * bytesPerPixel + 3) & ~3;
}

// Format index: kind base + 4 x depth class + transparency mode.
enum SurfaceKindBase { kKindMemory = 0, kKindDIB = 16, kKindDDSystem = 32, kKindDDVideo = 48 };
enum TransparencyMode { kTransOpaque = 0, kTransColorKey = 1, kTransAlpha = 2 };
constexpr int TransparencyOf(int format) {
    return format & 3;
}
constexpr int DepthClassOf(int format) {
    return (format >> 2) & 3;
}

// Traits of one pixel format. Each gives the storage type, its size, how a colour value
// becomes a stored pixel and back, and how the key comparison sees a pixel.
// 15 and 16 bpp: one little-endian word, packed and unpacked by the given functions.
template <int Bpp, uint16_t (*Pack)(COLORVALUE), COLORVALUE (*Unpack)(uint16_t)>
struct PixelWord {
    using Stored = uint16_t;
    static constexpr int kBpp = Bpp;
    static constexpr int kBytes = 2;
    static Stored Load(const uint8_t* p) {
        Stored v;
        std::memcpy(&v, p, 2);
        return v;
    }
    static void Store(uint8_t* p, Stored v) { std::memcpy(p, &v, 2); }
    static Stored FromValue(COLORVALUE c) { return Pack(c); }
    static COLORVALUE ToValue(Stored v) { return Unpack(v); }
    static Stored KeyBits(Stored v) { return v; }
};

struct Pixel15 : PixelWord<15, PackRGB555, UnpackRGB555> {};
struct Pixel16 : PixelWord<16, PackRGB565, UnpackRGB565> {};

struct Pixel24 {
    using Stored = uint32_t;  // 0x00RRGGBB in a register, three bytes in memory
    static constexpr int kBpp = 24;
    static constexpr int kBytes = 3;
    static Stored Load(const uint8_t* p) {
        return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16;
    }
    static void Store(uint8_t* p, Stored v) {
        p[0] = uint8_t(v);
        p[1] = uint8_t(v >> 8);
        p[2] = uint8_t(v >> 16);
    }
    static Stored FromValue(COLORVALUE c) { return c & 0xFFFFFF; }
    static COLORVALUE ToValue(Stored v) { return v & 0xFFFFFF; }
    static Stored KeyBits(Stored v) { return v & 0xFFFFFF; }
};

struct Pixel32 {
    using Stored = uint32_t;
    static constexpr int kBpp = 32;
    static constexpr int kBytes = 4;
    static Stored Load(const uint8_t* p) {
        Stored v;
        std::memcpy(&v, p, 4);
        return v;
    }
    static void Store(uint8_t* p, Stored v) { std::memcpy(p, &v, 4); }
    static Stored FromValue(COLORVALUE c) { return c & 0xFFFFFF; }
    static COLORVALUE ToValue(Stored v) { return v & 0xFFFFFF; }
    static Stored KeyBits(Stored v) { return v & 0xFFFFFF; }
};

// Calls fn(PixelXX{}) with the traits of a depth class; false for an unknown class.
template <typename Fn>
bool WithPixelFormat(int depthClass, Fn&& fn) {
    switch (depthClass) {
        case 0:
            fn(Pixel15{});
            return true;
        case 1:
            fn(Pixel16{});
            return true;
        case 2:
            fn(Pixel24{});
            return true;
        case 3:
            fn(Pixel32{});
            return true;
        default:
            return false;
    }
}
