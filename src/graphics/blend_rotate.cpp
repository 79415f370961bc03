// Rotation (blend modes 2 and 3) on a 512-entry sine table in 16.16 fixed point.
#include <algorithm>

#include "graphics/blend_ops.h"
#include "graphics/sine_table.h"

namespace {

// Sin is entry k of the 512-entry table, and Cos reads 128 entries (a quarter of the table)
// further on.
int32_t Sin(int k) {
    return SineTableEntry(k);
}
int32_t Cos(int k) {
    return SineTableEntry(k + 128);
}

// Angles outside 0..1023 are pinned rather than wrapped, so p = 1024 draws as 1023, not as 0.
int ClampAngle(int p) {
    return std::clamp(p, 0, 1023);
}

}  // namespace

// Turns the four corners of the w x h source about its placed centre and takes their extent. The
// turn uses index (1023 - p) >> 1, the opposite direction to the p >> 1 that DrawRotated samples
// with. The result is padded by 2 pixels on the low sides and 3 on the high sides to cover
// truncation by >> 16.
RECT RotationBounds(const RECT& dstRect, const RECT& srcRect, int p) {
    const int32_t w = srcRect.Width();
    const int32_t h = srcRect.Height();
    const int64_t cx = int64_t(dstRect.left) + w / 2;
    const int64_t cy = int64_t(dstRect.top) + h / 2;
    const int k = (1023 - ClampAngle(p)) >> 1;
    const int64_t s = Sin(k), c = Cos(k);
    int64_t minX = INT64_MAX, minY = INT64_MAX, maxX = INT64_MIN, maxY = INT64_MIN;
    for (int corner = 0; corner < 4; ++corner) {
        // For odd sizes the right and bottom halves are one larger: w = 5 gives dx of -2 and 3.
        const int64_t dx = (corner & 1) ? w - w / 2 : -(w / 2);
        const int64_t dy = (corner & 2) ? h - h / 2 : -(h / 2);
        const int64_t rx = (dx * c - dy * s) >> 16;
        const int64_t ry = (dx * s + dy * c) >> 16;
        minX = std::min(minX, rx), maxX = std::max(maxX, rx);
        minY = std::min(minY, ry), maxY = std::max(maxY, ry);
    }
    // The arithmetic is done in 64 bits and then saturated, so far-off rectangles pin to the int32
    // range instead of wrapping.
    auto clamp32 = [](int64_t v) { return int32_t(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); };
    return RECT{clamp32(cx + minX - 2), clamp32(cy + minY - 2), clamp32(cx + maxX + 3),
                clamp32(cy + maxY + 3)};
}

RECT DrawRotated(const BlendJob& job, const RECT& dstRect, const RECT& srcRect, const RECT& clip,
                 int p) {
    // A clip lying wholly at negative coordinates, or an empty source, draws nothing.
    if (clip.right < 0 || clip.bottom < 0 || srcRect.IsEmpty()) return RECT{};
    RECT area, visible;
    if (!IntersectRect(area, RotationBounds(dstRect, srcRect, p), clip) ||
        !IntersectRect(visible, area, job.dst.Bounds())) {
        return RECT{};
    }
    RECT source;
    // source is the set of pixels samples may read: srcRect cut to the source surface.
    if (!IntersectRect(source, srcRect, job.src.Bounds())) return RECT{};
    const int32_t w = srcRect.Width();
    const int32_t h = srcRect.Height();
    const int64_t cx = int64_t(dstRect.left) + w / 2;
    const int64_t cy = int64_t(dstRect.top) + h / 2;
    const int a = ClampAngle(p) >> 1;
    const int64_t s = Sin(a), c = Cos(a);
    const int64_t originX = int64_t(srcRect.left) + w / 2;
    const int64_t originY = int64_t(srcRect.top) + h / 2;
    if (job.ctx.opacity <= 0) return RECT{};
    WithCombiner(job.dst.depthClass, job.src.mode, job.dstAlpha, job.ctx, [&](auto comb) {
        using C = decltype(comb);
        for (int32_t y = visible.top; y < visible.bottom; ++y) {
            const int64_t dy = y - cy;
            // dx x C - dy x S and dx x S + dy x C, stepped by C and S as x moves right.
            const int64_t dx0 = visible.left - cx;
            // Inverse mapping: each destination pixel is turned back into source space about the
            // source rectangle's centre (originX, originY). Stepping by c and s replaces the two
            // multiplies per pixel.
            int64_t numX = dx0 * c - dy * s;
            int64_t numY = dx0 * s + dy * c;
            for (int32_t x = visible.left; x < visible.right; ++x, numX += c, numY += s) {
                const int64_t sx = originX + (numX >> 16);
                const int64_t sy = originY + (numY >> 16);
                // Pixels whose sample falls outside source keep their old value, which leaves the
                // corners of the bounding box untouched.
                if (sx < source.left || sx >= source.right || sy < source.top ||
                    sy >= source.bottom)
                    continue;
                const int32_t px = int32_t(sx), py = int32_t(sy);
                comb.Apply(job.dst.Pixel(x, y), C::kDstAlpha ? job.dst.Alpha(x, y) : nullptr,
                           job.src.Pixel(px, py),
                           C::kSrcMode == kTransAlpha ? *job.src.Alpha(px, py) : uint8_t(255));
            }
        }
    });
    // The whole visible box is reported even where samples missed.
    return visible;
}
