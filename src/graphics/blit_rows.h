// Row routines of the unscaled blit: one row of `count` pixels of the same depth, chosen
// from a table by depth class, source transparency mode, destination alpha, opacity and
// processor level. Every routine of a row of the table computes the same pixels. The choice
// is made once per pairing of surface formats (and processor level) and kept: drawing only
// looks it up.
#pragma once

#include <cstdint>

#include "graphics/blend_pixel.h"
#include "graphics/cpu_features.h"

struct BlitRow {
    uint8_t* dst;
    uint8_t* dstAlpha;  // null unless the destination has an alpha plane
    const uint8_t* src;
    const uint8_t* srcAlpha;  // null unless the source mode is alpha
    int32_t count;
};

using BlitRowFn = void (*)(const BlendContext& ctx, const BlitRow& row);

// The rows of one pairing: `full` draws at opacity 255 (a plain copy where nothing shows
// through), `blend` at any other.
struct BlitRowSet {
    BlitRowFn blend = nullptr;
    BlitRowFn full = nullptr;

    BlitRowFn For(int opacity) const { return opacity >= 255 ? full : blend; }
};

// Chooses the rows; never null for a valid depth class (0..3) and mode (0..2).
BlitRowSet SelectBlitRows(int depthClass, int srcMode, bool dstAlpha, CpuLevel level);
// The rows chosen once for this pairing at the current processor level.
const BlitRowSet& CachedBlitRows(int depthClass, int srcMode, bool dstAlpha);

// The SIMD layers offer only their hot rows (no destination alpha); null falls back.
BlitRowFn SelectBlitRowSse2(int depthClass, int srcMode);
BlitRowFn SelectBlitRowAvx2(int depthClass, int srcMode);

// Interpolates bytes: out[k] = a[k] + ((b[k] - a[k]) x w >> 16), the shift rounding toward
// minus infinity, where w = weights[k] or, with weights null, the single weight given.
using LerpRowFn = void (*)(const uint8_t* a, const uint8_t* b, const uint16_t* weights,
                           uint16_t weight, uint8_t* out, int32_t bytes);
LerpRowFn SelectLerpRow(CpuLevel level);
LerpRowFn SelectLerpRowSse2();
LerpRowFn SelectLerpRowAvx2();
void ScalarLerpRow(const uint8_t* a, const uint8_t* b, const uint16_t* weights, uint16_t weight,
                   uint8_t* out, int32_t bytes, int32_t first = 0);

// The scalar row for any combiner: the definition every faster row must match.
template <typename C>
void ScalarBlitRow(const BlendContext& ctx, const BlitRow& row, int32_t first = 0) {
    const C c{ctx};
    constexpr int kBytes = C::P::kBytes;
    for (int32_t i = first; i < row.count; ++i) {
        c.Apply(row.dst + i * kBytes, C::kDstAlpha ? row.dstAlpha + i : nullptr,
                row.src + i * kBytes, C::kSrcMode == kTransAlpha ? row.srcAlpha[i] : uint8_t(255));
    }
}
