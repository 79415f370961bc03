#include "platform/frame_convert.h"

#include <bit>
#include <cstddef>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace platform {
namespace {

constexpr uint32_t Widen5(uint32_t v) {
    return (v << 3) | (v >> 2);
}
constexpr uint32_t Widen6(uint32_t v) {
    return (v << 2) | (v >> 4);
}

struct Pixel555 {
    static constexpr int kBytes = 2;
    static uint32_t Read(const uint8_t* p) {
        uint32_t v = uint32_t(p[0]) | (uint32_t(p[1]) << 8);
        return (Widen5((v >> 10) & 31) << 16) | (Widen5((v >> 5) & 31) << 8) | Widen5(v & 31);
    }
};
struct Pixel565 {
    static constexpr int kBytes = 2;
    static uint32_t Read(const uint8_t* p) {
        uint32_t v = uint32_t(p[0]) | (uint32_t(p[1]) << 8);
        return (Widen5(v >> 11) << 16) | (Widen6((v >> 5) & 63) << 8) | Widen5(v & 31);
    }
};
// 24 and 32 bits: blue, green, red bytes (and an unused fourth).
template <int Bytes>
struct PixelBgr {
    static constexpr int kBytes = Bytes;
    static uint32_t Read(const uint8_t* p) {
        return (uint32_t(p[2]) << 16) | (uint32_t(p[1]) << 8) | p[0];
    }
};

uint32_t* MirrorRow(const PixelMirror* mirror, int32_t y) {
    return mirror ? mirror->origin + ptrdiff_t(y) * mirror->pitch : nullptr;
}

template <typename Format>
void ConvertRows(const FrameView& frame, const RECT& rect, uint32_t* dest, int32_t destPitch,
                 const PixelMirror* mirror) {
    for (int32_t y = rect.top; y < rect.bottom; ++y) {
        const uint8_t* src =
            frame.pixels + size_t(y) * size_t(frame.pitch) + size_t(rect.left) * Format::kBytes;
        uint32_t* out = dest + size_t(y) * size_t(destPitch);
        for (int32_t x = rect.left; x < rect.right; ++x, src += Format::kBytes)
            out[x] = Format::Read(src);
        if (uint32_t* copy = MirrorRow(mirror, y))
            std::memcpy(copy + rect.left, out + rect.left, size_t(rect.Width()) * 4);
    }
}

uint32_t Masked32(const uint8_t* p) {
    uint32_t word;
    std::memcpy(&word, p, 4);
    return word & 0x00FFFFFFu;
}

#if defined(__SSE2__)
bool IsAligned16(const uint32_t* p) {
    return (reinterpret_cast<uintptr_t>(p) & 15) == 0;
}

// Four masked words of `src` from pixel x on into `out` (and `copy`) up to the last whole
// group. Streaming stores skip reading the target's lines into the cache first and leave
// the cache to the frame's other passes; they need 16-byte alignment.
template <bool kStreamOut, bool kMirror>
size_t MaskGroups(const uint8_t* src, uint32_t* out, uint32_t* copy, size_t x, size_t width) {
    const __m128i mask = _mm_set1_epi32(0x00FFFFFF);
    for (; x + 4 <= width; x += 4) {
        const __m128i words =
            _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(src + x * 4)), mask);
        auto* target = reinterpret_cast<__m128i*>(out + x);
        if constexpr (kStreamOut)
            _mm_stream_si128(target, words);
        else
            _mm_storeu_si128(target, words);
        if constexpr (kMirror) _mm_stream_si128(reinterpret_cast<__m128i*>(copy + x), words);
    }
    return x;
}
#endif

// 32 bits on a little-endian machine are already the output's words but for the unused
// byte: each word is read, masked and written in one pass (a copy followed by a masking pass
// reads every row twice, which shows on a whole frame at 60 per second).
void ConvertRows32(const FrameView& frame, const RECT& rect, uint32_t* dest, int32_t destPitch,
                   const PixelMirror* mirror) {
    const size_t width = size_t(rect.Width());
    for (int32_t y = rect.top; y < rect.bottom; ++y) {
        const uint8_t* src = frame.pixels + size_t(y) * size_t(frame.pitch) + size_t(rect.left) * 4;
        uint32_t* out = dest + size_t(y) * size_t(destPitch) + rect.left;
        uint32_t* copy = mirror ? MirrorRow(mirror, y) + rect.left : nullptr;
        size_t x = 0;
#if defined(__SSE2__)
        if (!copy) {
            x = MaskGroups<false, false>(src, out, nullptr, x, width);
        } else {
            for (; x < width && !IsAligned16(copy + x); ++x)
                copy[x] = out[x] = Masked32(src + x * 4);
            x = IsAligned16(out + x) ? MaskGroups<true, true>(src, out, copy, x, width)
                                     : MaskGroups<false, true>(src, out, copy, x, width);
        }
#endif
        for (; x < width; ++x) {
            out[x] = Masked32(src + x * 4);
            if (copy) copy[x] = out[x];
        }
    }
#if defined(__SSE2__)
    // Streamed words reach memory before anyone else (the display server) reads it.
    if (mirror) _mm_sfence();
#endif
}

int BytesPerPixel(int bitsPerPixel) {
    switch (bitsPerPixel) {
        case 15:
        case 16:
            return 2;
        case 24:
            return 3;
        case 32:
            return 4;
        default:
            return 0;
    }
}

}  // namespace

bool IsValidFrame(const FrameView& frame) {
    int bytes = BytesPerPixel(frame.bitsPerPixel);
    return frame.pixels && bytes && frame.width > 0 && frame.height > 0 &&
           int64_t(frame.pitch) >= int64_t(frame.width) * bytes;
}

void ConvertFrameRect(const FrameView& frame, const RECT& rect, uint32_t* dest, int32_t destPitch,
                      const PixelMirror* mirror) {
    switch (frame.bitsPerPixel) {
        case 15:
            ConvertRows<Pixel555>(frame, rect, dest, destPitch, mirror);
            break;
        case 16:
            ConvertRows<Pixel565>(frame, rect, dest, destPitch, mirror);
            break;
        case 24:
            ConvertRows<PixelBgr<3>>(frame, rect, dest, destPitch, mirror);
            break;
        case 32:
            if constexpr (std::endian::native == std::endian::little)
                ConvertRows32(frame, rect, dest, destPitch, mirror);
            else
                ConvertRows<PixelBgr<4>>(frame, rect, dest, destPitch, mirror);
            break;
        default:
            break;
    }
}

}  // namespace platform
