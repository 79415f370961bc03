// The unscaled blit and the effects made of unscaled blits (blinds, blur).
#include <algorithm>
#include <cstring>
#include <vector>

#include "graphics/blend_ops.h"
#include "graphics/blit_rows.h"

namespace {

// Output pixel i is taken from column columns[i] of row, so the table may repeat or skip source
// columns.
template <int kBytes>
void GatherRow(uint8_t* out, const uint8_t* row, const int32_t* columns, int32_t count) {
    for (int32_t i = 0; i < count; ++i)
        std::memcpy(out + i * kBytes, row + size_t(columns[i]) * kBytes, kBytes);
}

// Any depth other than 2 or 3 bytes is copied as 4-byte pixels.
void Gather(int bytes, uint8_t* out, const uint8_t* row, const int32_t* columns, int32_t count) {
    switch (bytes) {
        case 2:
            GatherRow<2>(out, row, columns, count);
            break;
        case 3:
            GatherRow<3>(out, row, columns, count);
            break;
        default:
            GatherRow<4>(out, row, columns, count);
            break;
    }
}

}  // namespace

// The gathered-row path passes no alpha pointers. It is therefore only taken for an opaque source,
// no destination alpha and a source rectangle inside the source surface.
bool CanDrawRows(const BlendJob& job, const RECT& srcRect) {
    return job.src.mode == kTransOpaque && !job.dstAlpha && srcRect.left >= 0 && srcRect.top >= 0 &&
           srcRect.right <= job.src.width && srcRect.bottom <= job.src.height;
}

RECT DrawGatheredRows(const BlendJob& job, const RECT& area, const int32_t* columns,
                      const int32_t* rows) {
    if (area.IsEmpty() || job.ctx.opacity <= 0) return RECT{};
    const int32_t n = area.Width();
    std::vector<uint8_t> row(size_t(n) * size_t(job.src.bytes));
    const BlitRowFn draw = job.GatheredRow();
    for (int32_t y = area.top; y < area.bottom; ++y) {
        // Area row y reads source row rows[y - area.top]; the picked pixels are packed into one
        // buffer so a single row call draws them.
        Gather(job.src.bytes, row.data(), job.src.Pixel(0, rows[y - area.top]), columns, n);
        draw(job.ctx, BlitRow{job.dst.Pixel(area.left, y), nullptr, row.data(), nullptr, n});
    }
    return area;
}

RECT DrawBlit(const BlendJob& job, int32_t x, int32_t y, const RECT& srcRect, const RECT& clip) {
    RECT area;
    POINT origin;
    // ClipBlit fills area (destination) and origin (the matching source point); zero opacity or
    // nothing left after clipping draws nothing and returns an empty rectangle.
    if (job.ctx.opacity <= 0 || !ClipBlit(x, y, srcRect, clip, job.src, job.dst, area, origin))
        return RECT{};
    const BlitRowFn fn = job.Row();
    for (int32_t i = 0; i < area.Height(); ++i) {
        // Alpha pointers are passed only when the destination keeps alpha or the source has an
        // alpha mode; otherwise the row function gets nullptr.
        const BlitRow row{job.dst.Pixel(area.left, area.top + i),
                          job.dstAlpha ? job.dst.Alpha(area.left, area.top + i) : nullptr,
                          job.src.Pixel(origin.x, origin.y + i),
                          job.src.HasAlphaMode() ? job.src.Alpha(origin.x, origin.y + i) : nullptr,
                          area.Width()};
        fn(job.ctx, row);
    }
    return area;
}

RECT DrawBlinds(const BlendJob& job, int32_t x, int32_t y, const RECT& srcRect, const RECT& clip,
                int p, bool vertical) {
    // p from 0 to 1024 maps to 0 to 32 lines shown at the start of each 32-line band; p = 512
    // gives 16, so every band shows its first half.
    const int shown = std::clamp(p, 0, 1024) >> 5;
    const int32_t length = vertical ? srcRect.Width() : srcRect.Height();
    RECT changed{};
    for (int32_t band = 0; band < length; band += 32) {
        // The last band may be shorter than 32; zero shown lines ends the loop at once.
        const int32_t count = std::min<int32_t>(shown, length - band);
        if (count <= 0) break;
        RECT part = srcRect;
        int32_t px = x, py = y;
        if (vertical) {
            part.left = srcRect.left + band;
            part.right = part.left + count;
            px += band;
        } else {
            part.top = srcRect.top + band;
            part.bottom = part.top + count;
            py += band;
        }
        // Each strip is a plain clipped blit, and the result is the union of what the strips
        // changed.
        changed = UnionRect(changed, DrawBlit(job, px, py, part, clip));
    }
    return changed;
}

namespace {

// The first of the b offsets of the blur's copies, on either axis.
int BlurFirstOffset(int b) {
    return -(b / 2);
}

}  // namespace

RECT BlurBounds(int32_t x, int32_t y, const RECT& srcRect, int b) {
    // b = 3 gives offsets -1..1 and b = 4 gives -2..1, so the bounds grow by 2 at left and top and
    // by 1 at right and bottom.
    const int first = BlurFirstOffset(b), last = first + b - 1;
    return RECT{x + first, y + first, x + srcRect.Width() + last, y + srcRect.Height() + last};
}

RECT DrawBlur(const BlendJob& job, int32_t x, int32_t y, const RECT& srcRect, const RECT& clip,
              int b) {
    if (b <= 1) return DrawBlit(job, x, y, srcRect, clip);
    // b x b copies at opacity / (b x b) each; once that share is 0 nothing shows, which
    // also bounds the work for large parameters.
    BlendJob part = job;
    // Opacity 255 with b = 3 gives 28 per copy; with b = 16 it is 0 and nothing is drawn.
    part.ctx.opacity = job.ctx.opacity / (b * b);
    if (part.ctx.opacity <= 0) return RECT{};
    const int first = BlurFirstOffset(b);
    RECT changed{};
    for (int dy = first; dy < first + b; ++dy) {
        for (int dx = first; dx < first + b; ++dx)
            changed = UnionRect(changed, DrawBlit(part, x + dx, y + dy, srcRect, clip));
    }
    return changed;
}
