// Scaled copies: point sampling (StretchBlt, mode 0) and bilinear (mode 1), both in
// 16.16 fixed point with the first and last destination pixels on the first and last
// source pixels.
#include <algorithm>
#include <cstring>
#include <vector>

#include "graphics/blend_ops.h"
#include "graphics/blit_rows.h"

namespace {

// Source steps per destination pixel in 16.16 fixed point, one per axis.
struct ScaleSteps {
    int64_t x = 0;
    int64_t y = 0;
};

// False when either rectangle is narrower or lower than 2 pixels.
bool ComputeSteps(const RECT& dstRect, const RECT& srcRect, ScaleSteps& steps) {
    if (!IsScalable(dstRect, srcRect)) return false;
    // Dividing by (size - 1) on both sides lands the last destination pixel on the last source
    // pixel. A 3-wide source onto 5 gives 32768, so column 4 samples 4 x 32768 >> 16 = 2.
    // IsScalable keeps the divisor at 1 or more.
    steps.x = int64_t(double(srcRect.Width() - 1) / double(dstRect.Width() - 1) * 65536.0);
    steps.y = int64_t(double(srcRect.Height() - 1) / double(dstRect.Height() - 1) * 65536.0);
    return true;
}

RECT ScaledArea(const BlendJob& job, const RECT& dstRect, const RECT& clip) {
    RECT area, out;
    // A clip wholly at negative coordinates yields an empty area before any intersection.
    if (clip.right < 0 || clip.bottom < 0) return RECT{};
    if (!IntersectRect(area, dstRect, clip) || !IntersectRect(out, area, job.dst.Bounds()))
        return RECT{};
    return out;
}

// Interpolates two colour values channel by channel: c0 + (c1 - c0) x f >> 16.
COLORVALUE Lerp(COLORVALUE c0, COLORVALUE c1, int64_t f) {
    COLORVALUE out = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        const int64_t a = (c0 >> shift) & 0xFF;
        const int64_t b = (c1 >> shift) & 0xFF;
        // f stays within 0..65535, so each channel lands between a and b: a = 10, b = 20, f =
        // 32768 gives 15.
        out |= COLORVALUE(a + ((b - a) * f >> 16)) << shift;
    }
    return out;
}

RECT DrawPointScaledRows(const BlendJob& job, const RECT& dstRect, const RECT& srcRect,
                         const RECT& area, const ScaleSteps& steps) {
    // Sample positions are computed once for the clipped area. They are measured from dstRect, not
    // from the area, so clipping never shifts the sampling.
    std::vector<int32_t> columns(static_cast<size_t>(area.Width()));
    std::vector<int32_t> rows(static_cast<size_t>(area.Height()));
    for (size_t i = 0; i < columns.size(); ++i) {
        columns[i] =
            srcRect.left + int32_t((area.left + int32_t(i) - dstRect.left) * steps.x >> 16);
    }
    for (size_t i = 0; i < rows.size(); ++i)
        rows[i] = srcRect.top + int32_t((area.top + int32_t(i) - dstRect.top) * steps.y >> 16);
    return DrawGatheredRows(job, area, columns.data(), rows.data());
}

// Each source row is interpolated across once (and kept while the next destination row
// still needs it), then two such rows are interpolated down. The work is done on colour
// values (channels unpacked to 8 bits) and repacked at the surface depth, as per pixel.
template <typename P>
RECT DrawBilinearRows(const BlendJob& job, const RECT& dstRect, const RECT& srcRect,
                      const RECT& area, const ScaleSteps& steps) {
    const int32_t n = area.Width();
    const size_t bytes = size_t(n) * 4;
    const int32_t lastX = srcRect.right - 1, lastY = srcRect.bottom - 1;
    std::vector<int32_t> left(static_cast<size_t>(n)), right(static_cast<size_t>(n));
    // One 16-bit fraction per byte of each 4-byte colour value, repeated over all four bytes so
    // the lerp row can work bytewise.
    std::vector<uint16_t> weights(bytes);
    for (int32_t i = 0; i < n; ++i) {
        const int64_t fx = (area.left + i - dstRect.left) * steps.x;
        const int32_t sx = srcRect.left + int32_t(fx >> 16);
        left[size_t(i)] = sx;
        // At the last source column the right neighbour is the column itself, so no read goes past
        // srcRect.right - 1.
        right[size_t(i)] = sx < lastX ? sx + 1 : sx;
        std::fill_n(&weights[size_t(i) * 4], 4, uint16_t(fx & 0xFFFF));
    }
    const LerpRowFn lerp = SelectLerpRow(GetCpuLevel());
    const BlitRowFn draw = job.GatheredRow();
    const size_t count = static_cast<size_t>(n);
    std::vector<uint32_t> a(count), b(count), out(count);
    // Both buffers start as size-n copies of a. Their contents are always overwritten before use,
    // because cached starts at -1.
    std::vector<uint32_t> across[2] = {a, a};
    std::vector<uint8_t> packed(size_t(n) * P::kBytes);
    auto bytesOf = [](std::vector<uint32_t>& v) { return reinterpret_cast<uint8_t*>(v.data()); };
    // -1 matches no source row, which forces both slots to be filled on the first destination row.
    int32_t cached[2] = {-1,
                         -1};  // the source rows held in across[0] (upper) and across[1] (lower)
    auto interpolateAcross = [&](int32_t sy, int slot) {
        const uint8_t* row = job.src.Pixel(0, sy);
        for (int32_t i = 0; i < n; ++i) {
            a[size_t(i)] = P::ToValue(P::Load(row + size_t(left[size_t(i)]) * P::kBytes));
            b[size_t(i)] = P::ToValue(P::Load(row + size_t(right[size_t(i)]) * P::kBytes));
        }
        lerp(bytesOf(a), bytesOf(b), weights.data(), 0, bytesOf(across[slot]), int32_t(bytes));
        cached[slot] = sy;
    };
    for (int32_t y = area.top; y < area.bottom; ++y) {
        const int64_t fy = (y - dstRect.top) * steps.y;
        const int32_t sy = srcRect.top + int32_t(fy >> 16);
        const int32_t sy1 = sy < lastY ? sy + 1 : sy;
        // When moving down reaches the old lower row as the new upper, the buffers are swapped
        // instead of re-interpolated. Upscaling through sy = 3, 3, 4, for example, keeps (3, 4)
        // and then swaps and fills only row 5.
        if (cached[0] != sy) {
            if (cached[1] == sy) {
                std::swap(across[0], across[1]);
                std::swap(cached[0], cached[1]);
            } else {
                interpolateAcross(sy, 0);
            }
        }
        if (cached[1] != sy1) interpolateAcross(sy1, 1);
        // Vertical pass: null weights with a single fraction fy & 0xFFFF applied across the whole
        // row.
        lerp(bytesOf(across[0]), bytesOf(across[1]), nullptr, uint16_t(fy & 0xFFFF), bytesOf(out),
             int32_t(bytes));
        const uint8_t* source = bytesOf(out);
        // 32 bpp colour values already match the surface layout. Other depths are repacked pixel
        // by pixel before the row is drawn.
        if constexpr (P::kBpp != 32) {
            for (int32_t i = 0; i < n; ++i)
                P::Store(&packed[size_t(i) * P::kBytes], P::FromValue(out[size_t(i)]));
            source = packed.data();
        }
        // The gathered row is drawn as opaque with no alpha planes, which relies on CanDrawRows
        // having required an opaque source and a destination without alpha.
        draw(job.ctx, BlitRow{job.dst.Pixel(area.left, y), nullptr, source, nullptr, n});
    }
    return area;
}

}  // namespace

// Both sizes need at least 2 pixels per axis, because ComputeSteps divides by size - 1.
bool IsScalable(const RECT& dstRect, const RECT& srcRect) {
    return dstRect.Width() >= 2 && dstRect.Height() >= 2 && srcRect.Width() >= 2 &&
           srcRect.Height() >= 2;
}

RECT DrawPointScaled(const BlendJob& job, const RECT& dstRect, const RECT& srcRect,
                     const RECT& clip) {
    ScaleSteps steps;
    if (!ComputeSteps(dstRect, srcRect, steps)) return RECT{};
    const RECT area = ScaledArea(job, dstRect, clip);
    if (area.IsEmpty() || job.ctx.opacity <= 0) return RECT{};
    // Opaque sources onto non-alpha destinations take the gathered-row path. Everything else falls
    // back to per-pixel combining through DrawMapped.
    if (CanDrawRows(job, srcRect)) return DrawPointScaledRows(job, dstRect, srcRect, area, steps);
    const RECT srcBounds = job.src.Bounds();
    return DrawMapped(job, area, [&](int32_t x, int32_t y, POINT& s) {
        s.x = srcRect.left + int32_t((x - dstRect.left) * steps.x >> 16);
        s.y = srcRect.top + int32_t((y - dstRect.top) * steps.y >> 16);
        // Samples off the source surface leave the destination pixel unchanged.
        return srcBounds.Contains(s.x, s.y);
    });
}

RECT DrawBilinearScaled(const BlendJob& job, const RECT& dstRect, const RECT& srcRect,
                        const RECT& clip) {
    ScaleSteps steps;
    if (!ComputeSteps(dstRect, srcRect, steps)) return RECT{};
    const RECT area = ScaledArea(job, dstRect, clip);
    if (area.IsEmpty() || job.ctx.opacity <= 0) return RECT{};
    if (CanDrawRows(job, srcRect)) {
        RECT drawn{};
        WithPixelFormat(job.dst.depthClass, [&](auto format) {
            drawn = DrawBilinearRows<decltype(format)>(job, dstRect, srcRect, area, steps);
        });
        return drawn;
    }
    // Neighbours are taken only inside both the source rectangle and the source surface.
    const int32_t lastX = std::min(srcRect.right, job.src.width) - 1;
    const int32_t lastY = std::min(srcRect.bottom, job.src.height) - 1;
    const RECT srcBounds = job.src.Bounds();
    WithCombiner(job.dst.depthClass, job.src.mode, job.dstAlpha, job.ctx, [&](auto c) {
        using C = decltype(c);
        using P = typename C::P;
        for (int32_t y = area.top; y < area.bottom; ++y) {
            const int64_t fy = (y - dstRect.top) * steps.y;
            const int32_t sy = srcRect.top + int32_t(fy >> 16);
            const int32_t sy1 = sy < lastY ? sy + 1 : sy;
            for (int32_t x = area.left; x < area.right; ++x) {
                const int64_t fx = (x - dstRect.left) * steps.x;
                const int32_t sx = srcRect.left + int32_t(fx >> 16);
                // The base sample must lie on the source surface; its right and lower neighbours
                // are then clamped by lastX and lastY.
                if (!srcBounds.Contains(sx, sy)) continue;
                const int32_t sx1 = sx < lastX ? sx + 1 : sx;
                // Key and alpha come from the sample's own pixel.
                const typename P::Stored s00 = P::Load(job.src.Pixel(sx, sy));
                if (c.IsKey(s00)) continue;
                const int a =
                    c.Alpha(C::kSrcMode == kTransAlpha ? *job.src.Alpha(sx, sy) : uint8_t(255));
                if (a <= 0) continue;
                auto value = [&](int32_t px, int32_t py) {
                    return P::ToValue(P::Load(job.src.Pixel(px, py)));
                };
                // The order is across twice, then down, the same as the row path, so both give the
                // same channel values.
                const COLORVALUE upper = Lerp(P::ToValue(s00), value(sx1, sy), fx & 0xFFFF);
                const COLORVALUE lower = Lerp(value(sx, sy1), value(sx1, sy1), fx & 0xFFFF);
                const COLORVALUE mixed = Lerp(upper, lower, fy & 0xFFFF);
                c.Put(job.dst.Pixel(x, y), C::kDstAlpha ? job.dst.Alpha(x, y) : nullptr,
                      P::FromValue(mixed), a);
            }
        }
    });
    return area;
}
