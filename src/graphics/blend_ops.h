// The drawing routines behind CSurface's blit family. Each works on locked views, draws
// with the job's context and returns the destination rectangle it may have changed
// (empty when nothing was drawn).
#pragma once

#include "graphics/blit_rows.h"
#include "graphics/blit_view.h"

struct BlendJob {
    SurfaceView dst;
    SurfaceView src;
    BlendContext ctx;
    bool dstAlpha = false;  // the destination's mode is alpha: "over" composition

    // The row that draws this pairing at the job's opacity.
    BlitRowFn Row() const {
        return CachedBlitRows(dst.depthClass, src.mode, dstAlpha).For(ctx.opacity);
    }
    // The row that draws opaque pixels gathered into a buffer of the destination's depth.
    BlitRowFn GatheredRow() const {
        return CachedBlitRows(dst.depthClass, kTransOpaque, false).For(ctx.opacity);
    }
};

RECT DrawBlit(const BlendJob& job, int32_t x, int32_t y, const RECT& srcRect, const RECT& clip);
RECT DrawPointScaled(const BlendJob& job, const RECT& dstRect, const RECT& srcRect,
                     const RECT& clip);
RECT DrawBilinearScaled(const BlendJob& job, const RECT& dstRect, const RECT& srcRect,
                        const RECT& clip);

// Modes 2 and 3: p (0..1023) turns the picture, 1024 being a full turn.
RECT DrawRotated(const BlendJob& job, const RECT& dstRect, const RECT& srcRect, const RECT& clip,
                 int p);
RECT RotationBounds(const RECT& dstRect, const RECT& srcRect, int p);

// Mode 4: the sprite rule image, top-left at (x, y).
RECT DrawRuleBlend(const BlendJob& job, int32_t x, int32_t y, const RECT& srcRect, const RECT& clip,
                   int p);
// Modes 5 and 6: the first p >> 5 rows (columns) of every band of 32.
RECT DrawBlinds(const BlendJob& job, int32_t x, int32_t y, const RECT& srcRect, const RECT& clip,
                int p, bool vertical);
// Modes 7 and 8: 4 x 4 threshold cells; a cell shows when p >= threshold - margin.
RECT DrawCellDissolve(const BlendJob& job, int32_t x, int32_t y, const RECT& srcRect,
                      const RECT& clip, int p, const int (&thresholds)[16], int margin);
// Mode 9: 2 x 2 blocks, each shown when p - R >= 0.
RECT DrawRandomDissolve(const BlendJob& job, int32_t x, int32_t y, const RECT& srcRect,
                        const RECT& clip, int p, uint32_t seed);
// Mode 10: b x b copies at offsets -b/2 .. b - 1 - b/2.
RECT DrawBlur(const BlendJob& job, int32_t x, int32_t y, const RECT& srcRect, const RECT& clip,
              int b);
RECT BlurBounds(int32_t x, int32_t y, const RECT& srcRect, int b);
// Mode 11.
RECT DrawMosaic(const BlendJob& job, int32_t x, int32_t y, const RECT& srcRect, const RECT& clip,
                int b);
// Modes 12 (scatter) and 13 (smear).
RECT DrawScatter(const BlendJob& job, int32_t x, int32_t y, const RECT& srcRect, const RECT& clip,
                 int d, bool smear, uint32_t seed);
RECT ScatterBounds(int32_t x, int32_t y, const RECT& srcRect, int d);

// Scaled copies need both rectangles at least 2 pixels wide and high.
bool IsScalable(const RECT& dstRect, const RECT& srcRect);

// Opaque sources onto destinations without alpha may be drawn a row at a time: each row
// is gathered into a buffer and handed to the blit rows, which give the same pixels as the
// per-pixel path. Needs the source rectangle inside the source surface.
bool CanDrawRows(const BlendJob& job, const RECT& srcRect);
// Destination pixel (area.left + i, area.top + j) takes source pixel (columns[i], rows[j]).
RECT DrawGatheredRows(const BlendJob& job, const RECT& area, const int32_t* columns,
                      const int32_t* rows);

// Calls map(x, y, sourcePoint) for every pixel of `area` (inside the clip and the
// destination); where it returns true, the source pixel is combined onto the destination.
template <class Map>
RECT DrawMapped(const BlendJob& job, const RECT& area, Map&& map) {
    if (area.IsEmpty() || job.ctx.opacity <= 0) return RECT{};
    WithCombiner(job.dst.depthClass, job.src.mode, job.dstAlpha, job.ctx, [&](auto c) {
        using C = decltype(c);
        for (int32_t y = area.top; y < area.bottom; ++y) {
            for (int32_t x = area.left; x < area.right; ++x) {
                POINT s;
                if (!map(x, y, s)) continue;
                c.Apply(job.dst.Pixel(x, y), C::kDstAlpha ? job.dst.Alpha(x, y) : nullptr,
                        job.src.Pixel(s.x, s.y),
                        C::kSrcMode == kTransAlpha ? *job.src.Alpha(s.x, s.y) : uint8_t(255));
            }
        }
    });
    return area;
}
