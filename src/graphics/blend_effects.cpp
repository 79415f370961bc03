// Blend modes built on per-pixel choices: rule blend, dissolves, mosaic, scatter, smear.
#include <algorithm>
#include <vector>

#include "graphics/blend_ops.h"
#include "graphics/mersenne_twister.h"
#include "graphics/rule_image.h"

namespace {

// The clipped area and the offset from destination to source coordinates.
struct BlitArea {
    RECT area{};
    int32_t toSrcX = 0;
    int32_t toSrcY = 0;
};

// Source x of destination px is px + toSrcX for every pixel of the area, because the blit is
// unscaled.
bool ClipArea(const BlendJob& job, int32_t x, int32_t y, const RECT& srcRect, const RECT& clip,
              BlitArea& out) {
    POINT origin;
    if (!ClipBlit(x, y, srcRect, clip, job.src, job.dst, out.area, origin)) return false;
    out.toSrcX = origin.x - out.area.left;
    out.toSrcY = origin.y - out.area.top;
    return true;
}

}  // namespace

RECT DrawRuleBlend(const BlendJob& job, int32_t x, int32_t y, const RECT& srcRect, const RECT& clip,
                   int p) {
    // The rule picture is addressed from the destination point (x, y), so only the part of the
    // area the rule covers is drawn.
    const CRuleImage& rule = GetSpriteRuleImage();
    int32_t ruleW = 0, ruleH = 0;
    rule.GetSize(ruleW, ruleH);
    BlitArea b;
    if (!rule.GetBits() || !ClipArea(job, x, y, srcRect, clip, b)) return RECT{};
    RECT area;
    if (!IntersectRect(area, b.area, RECT{x, y, x + ruleW, y + ruleH})) return RECT{};
    uint8_t ramp[256];
    // The ramp turns rule values into blend amounts for progress p and the rule's softness,
    // shifted by opacity - 255 so a lower opacity lowers every amount.
    CRuleImage::BuildRamp(p, rule.GetSoftness(), ramp, job.ctx.opacity - 255);
    WithCombiner(job.dst.depthClass, job.src.mode, job.dstAlpha, job.ctx, [&](auto c) {
        using C = decltype(c);
        using P = typename C::P;
        for (int32_t py = area.top; py < area.bottom; ++py) {
            for (int32_t px = area.left; px < area.right; ++px) {
                const int32_t sx = px + b.toSrcX, sy = py + b.toSrcY;
                const typename P::Stored s = P::Load(job.src.Pixel(sx, sy));
                // Source pixels matching the colour key are skipped.
                if (c.IsKey(s)) continue;
                int a = ramp[rule.GetRule(px - x, py - y)];
                // For an alpha source, the pixel's alpha lowers the amount in the same way: alpha
                // 255 changes nothing, alpha 0 takes 255 off.
                if constexpr (C::kSrcMode == kTransAlpha) a += *job.src.Alpha(sx, sy) - 255;
                // An amount of 0 or less leaves the destination pixel unchanged.
                if (a <= 0) continue;
                c.Put(job.dst.Pixel(px, py), C::kDstAlpha ? job.dst.Alpha(px, py) : nullptr, s, a);
            }
        }
    });
    return area;
}

RECT DrawCellDissolve(const BlendJob& job, int32_t x, int32_t y, const RECT& srcRect,
                      const RECT& clip, int p, const int (&thresholds)[16], int margin) {
    BlitArea b;
    if (job.src.mode != kTransOpaque || !ClipArea(job, x, y, srcRect, clip, b)) return RECT{};
    p = std::clamp(p, 0, 1024);
    bool shown[16];
    // Each of the 16 cells of a 4 x 4 pattern shows once p reaches its threshold minus margin, so
    // a larger margin shows cells earlier.
    for (int i = 0; i < 16; ++i) shown[i] = p >= thresholds[i] - margin;
    return DrawMapped(job, b.area, [&](int32_t px, int32_t py, POINT& s) {
        // Cells are aligned to the destination point.
        const int cell = 4 * ((py - y) & 3) + ((px - x) & 3);
        s = POINT{px + b.toSrcX, py + b.toSrcY};
        return shown[cell];
    });
}

RECT DrawRandomDissolve(const BlendJob& job, int32_t x, int32_t y, const RECT& srcRect,
                        const RECT& clip, int p, uint32_t seed) {
    BlitArea b, all;
    // A rectangle this large leaves only the two surfaces to limit the second area.
    const RECT everything{INT32_MIN / 2, INT32_MIN / 2, INT32_MAX / 2, INT32_MAX / 2};
    if (job.src.mode != kTransOpaque || !ClipArea(job, x, y, srcRect, clip, b) ||
        !ClipArea(job, x, y, srcRect, everything, all)) {
        return RECT{};
    }
    p = std::clamp(p, 0, 1024);
    // One number per 2 x 2 block (aligned to the destination point) of the area both
    // surfaces allow, row by row, so the pattern does not depend on the clip rectangle.
    const int32_t bx0 = (all.area.left - x) / 2, bx1 = (all.area.right - 1 - x) / 2;
    const int32_t by0 = (all.area.top - y) / 2, by1 = (all.area.bottom - 1 - y) / 2;
    const int32_t blocksX = bx1 - bx0 + 1;
    std::vector<uint8_t> shown(size_t(blocksX) * size_t(by1 - by0 + 1));
    CMersenneTwister random(seed);
    // Numbers are drawn in block order from the seed, so the same seed and area give the same
    // pattern; a block shows when its number is at most p, so raising p only adds blocks.
    for (uint8_t& block : shown) block = p - random.Below(1024) >= 0;
    return DrawMapped(job, b.area, [&](int32_t px, int32_t py, POINT& s) {
        s = POINT{px + b.toSrcX, py + b.toSrcY};
        // Blocks are indexed from the first block of the unclipped area, so clipping changes which
        // blocks are read but not their values.
        return shown[size_t((py - y) / 2 - by0) * size_t(blocksX) + size_t((px - x) / 2 - bx0)] !=
               0;
    });
}

RECT DrawMosaic(const BlendJob& job, int32_t x, int32_t y, const RECT& srcRect, const RECT& clip,
                int size) {
    // A size of 0 or less is a plain blit.
    if (size <= 0) return DrawBlit(job, x, y, srcRect, clip);
    BlitArea b;
    if (!ClipArea(job, x, y, srcRect, clip, b) || job.src.mode != kTransOpaque) return RECT{};
    // Grid lines at x - size/2 + k x size, so the destination point is a block centre.
    const int64_t gridX = int64_t(x) - size / 2;
    const int64_t gridY = int64_t(y) - size / 2;
    auto blockStart = [size](int64_t v, int64_t grid) {
        const int64_t offset = v - grid;
        // Floor division also for negative offsets: size 4 and x = 10 give gridX = 8; px = 13 has
        // offset 5, k = 1, start 12; px = 7 has offset -1, k = -1, start 4.
        const int64_t k = offset >= 0 ? offset / size : -((-offset + size - 1) / size);
        return grid + k * size;
    };
    // Each pixel takes the block's top-left pixel that lies inside the drawn area.
    std::vector<int32_t> columns(static_cast<size_t>(b.area.Width()));
    std::vector<int32_t> rows(static_cast<size_t>(b.area.Height()));
    for (size_t i = 0; i < columns.size(); ++i) {
        const int64_t px = b.area.left + int64_t(i);
        columns[i] = int32_t(std::max<int64_t>(blockStart(px, gridX), b.area.left)) + b.toSrcX;
    }
    for (size_t i = 0; i < rows.size(); ++i) {
        const int64_t py = b.area.top + int64_t(i);
        rows[i] = int32_t(std::max<int64_t>(blockStart(py, gridY), b.area.top)) + b.toSrcY;
    }
    // Without destination alpha, the column and row tables drive the gathered-row blit; with it,
    // each pixel goes through DrawMapped.
    if (!job.dstAlpha) return DrawGatheredRows(job, b.area, columns.data(), rows.data());
    return DrawMapped(job, b.area, [&](int32_t px, int32_t py, POINT& s) {
        s = POINT{columns[size_t(px - b.area.left)], rows[size_t(py - b.area.top)]};
        return true;
    });
}

RECT ScatterBounds(int32_t x, int32_t y, const RECT& srcRect, int d) {
    return RECT{x - d / 2, y, x + srcRect.Width() + 2 * d, y + srcRect.Height()};
}

RECT DrawScatter(const BlendJob& job, int32_t x, int32_t y, const RECT& srcRect, const RECT& clip,
                 int d, bool smear, uint32_t seed) {
    // A d of 0 or less is a plain blit.
    if (d <= 0) return DrawBlit(job, x, y, srcRect, clip);
    if (job.src.mode != kTransOpaque || job.ctx.opacity <= 0 || clip.right < 0 || clip.bottom < 0)
        return RECT{};
    // Rows are those of the source rectangle cut to both surfaces only, so the random runs
    // are the same whatever the clip rectangle; writes outside the clip are skipped.
    BlitArea rows;
    const RECT everything{INT32_MIN / 2, INT32_MIN / 2, INT32_MAX / 2, INT32_MAX / 2};
    if (!ClipArea(job, x, y, srcRect, everything, rows)) return RECT{};
    // Reach spans the scattered columns but only the rows the source allows; changed, the returned
    // rectangle, is that reach cut to the clip and the destination.
    RECT reach = ScatterBounds(x, y, srcRect, d);
    reach.top = rows.area.top;
    reach.bottom = rows.area.bottom;
    RECT limit, changed;
    if (!IntersectRect(limit, clip, job.dst.Bounds()) || !IntersectRect(changed, limit, reach))
        return RECT{};
    const int32_t width = srcRect.Width();
    CMersenneTwister random(seed);
    WithCombiner(job.dst.depthClass, job.src.mode, job.dstAlpha, job.ctx, [&](auto c) {
        using C = decltype(c);
        auto put = [&](int32_t px, int32_t py, const uint8_t* s) {
            // Writes outside the clip or the destination are dropped one by one, without touching
            // the random sequence.
            if (!limit.Contains(px, py)) return;
            c.Apply(job.dst.Pixel(px, py), C::kDstAlpha ? job.dst.Alpha(px, py) : nullptr, s, 255);
        };
        for (int32_t py = rows.area.top; py < rows.area.bottom; ++py) {
            const int32_t sy = py + rows.toSrcY;
            // Each row's run starts at a random offset from -d/2 and ends once u reaches width +
            // d.
            for (int32_t u = random.Below(d) - d / 2; u < width + d;) {
                int32_t v = random.Below(d);
                // A v below 2 is raised to 2, so u advances by at least 1 on each step and the
                // loop ends.
                if (v / 2 < 1) v = 2;
                // The pixel read lies half a step ahead of u: u = 3 and v = 6 read source column
                // srcRect.left + 6.
                const int64_t sx = int64_t(srcRect.left) + u + v / 2;
                // A source column outside the surface is skipped after v has already been drawn,
                // so the sequence stays the same.
                if (sx >= 0 && sx < job.src.width) {
                    const uint8_t* s = job.src.Pixel(int32_t(sx), sy);
                    if (smear) {
                        // Smear paints v copies starting at x + u; plain scatter puts the pixel
                        // only at the two ends, x + u and x + u + v.
                        for (int32_t i = 0; i < v; ++i) put(x + u + i, py, s);
                    } else {
                        put(x + u, py, s);
                        put(x + u + v, py, s);
                    }
                }
                // Consecutive steps overlap by half, since the next one starts v / 2 further on.
                u += v / 2;
            }
        }
    });
    return changed;
}
