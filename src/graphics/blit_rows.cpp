/*
 * Picks and caches the row routines of the unscaled blit and of byte interpolation. SelectBlitRows
 * tries the AVX2 layer, then SSE2, and only when the destination has no alpha plane; anything
 * still null gets the scalar template, instantiated for the combiner type that WithCombiner
 * chooses. The opacity-255 row is a memmove only for an opaque source over a destination without
 * alpha; otherwise it reuses the blend row. CachedBlitRows fills one static table on its first
 * call and afterwards only indexes it.
 */
#include "graphics/blit_rows.h"

#include <array>
#include <cstring>

namespace {

// Adapts ScalarBlitRow, with its start index left at 0, to the BlitRowFn signature so its address
// can be stored in a table.
template <typename C>
void ScalarRow(const BlendContext& ctx, const BlitRow& row) {
    ScalarBlitRow<C>(ctx, row);
}

// An opaque source at full opacity: a straight copy of the row.
template <int kBytes>
void CopyRow(const BlendContext&, const BlitRow& row) {
    // The byte count is pixels times pixel size: 10 pixels of 3 bytes move 30 bytes.
    std::memmove(row.dst, row.src,
                 size_t(row.count) * kBytes);  // source and destination may be one surface
}

// Only the type of the combiner passed to the lambda matters here; the context just satisfies
// WithCombiner's call. If the lambda is never called, fn stays null.
BlitRowFn SelectScalar(int depthClass, int srcMode, bool dstAlpha) {
    BlitRowFn fn = nullptr;
    const BlendContext unused;
    WithCombiner(depthClass, srcMode, dstAlpha, unused,
                 [&](auto combiner) { fn = &ScalarRow<decltype(combiner)>; });
    return fn;
}

// Classes 0 and 1 are the 15- and 16-bit formats, 2 bytes each; class 2 is 3 bytes; any other
// value is treated as 4 bytes.
BlitRowFn SelectCopy(int depthClass) {
    switch (depthClass) {
        case 0:
        case 1:
            return &CopyRow<2>;
        case 2:
            return &CopyRow<3>;
        default:
            return &CopyRow<4>;
    }
}

}  // namespace

BlitRowSet SelectBlitRows(int depthClass, int srcMode, bool dstAlpha, CpuLevel level) {
    BlitRowSet rows;
    if (!dstAlpha) {
        if (level >= CpuLevel::Avx2) rows.blend = SelectBlitRowAvx2(depthClass, srcMode);
        if (!rows.blend && level >= CpuLevel::Sse2)
            rows.blend = SelectBlitRowSse2(depthClass, srcMode);
    }
    // This catches every destination with alpha, and the 24-bit class, for which both vector
    // layers return null.
    if (!rows.blend) rows.blend = SelectScalar(depthClass, srcMode, dstAlpha);
    const bool plainCopy = !dstAlpha && srcMode == kTransOpaque;
    // Key and alpha rows handle opacity 255 themselves, so they can serve as both entries.
    rows.full = plainCopy ? SelectCopy(depthClass) : rows.blend;
    return rows;
}

// The table holds 3 x 4 x 3 x 2 = 72 sets. Level 1, depth 3, mode 2 with alpha lands at ((1 x 4 +
// 3) x 3 + 2) x 2 + 1 = 47.
const BlitRowSet& CachedBlitRows(int depthClass, int srcMode, bool dstAlpha) {
    constexpr int kLevels = 3, kDepths = 4, kModes = 3;
    using Table = std::array<BlitRowSet, kLevels * kDepths * kModes * 2>;
    auto at = [](int level, int depth, int mode, bool alpha) {
        return size_t(((level * kDepths + depth) * kModes + mode) * 2 + (alpha ? 1 : 0));
    };
    // Levels above what the processor offers are never asked for; their rows are left at
    // the highest level it has, so no routine of a missing extension is even chosen.
    static const Table table = [&] {
        Table rows{};
        const int max = int(GetCpuMaxLevel());
        for (int level = 0; level < kLevels; ++level)
            for (int depth = 0; depth < kDepths; ++depth)
                for (int mode = 0; mode < kModes; ++mode)
                    for (bool alpha : {false, true})
                        rows[at(level, depth, mode, alpha)] =
                            SelectBlitRows(depth, mode, alpha, CpuLevel(level < max ? level : max));
        return rows;
    }();
    // at does no range check: depthClass must be 0..3 and srcMode 0..2.
    return table[at(int(GetCpuLevel()), depthClass, srcMode, dstAlpha)];
}

// Starting at first lets the vector layers finish a row from where their last full vector ended.
// With a = 20, b = 10 and w = 1, (-10 x 1) >> 16 is -1, so out is 19 rather than 20.
void ScalarLerpRow(const uint8_t* a, const uint8_t* b, const uint16_t* weights, uint16_t weight,
                   uint8_t* out, int32_t bytes, int32_t first) {
    for (int32_t k = first; k < bytes; ++k) {
        const int32_t w = weights ? weights[k] : weight;
        out[k] = uint8_t(a[k] + ((int32_t(b[k]) - int32_t(a[k])) * w >> 16));
    }
}

namespace {
// LerpRowFn has no start parameter, so this wrapper fixes it at 0.
void ScalarLerp(const uint8_t* a, const uint8_t* b, const uint16_t* weights, uint16_t weight,
                uint8_t* out, int32_t bytes) {
    ScalarLerpRow(a, b, weights, weight, out, bytes);
}
}  // namespace

LerpRowFn SelectLerpRow(CpuLevel level) {
    if (level >= CpuLevel::Avx2) return SelectLerpRowAvx2();
    if (level >= CpuLevel::Sse2) return SelectLerpRowSse2();
    return &ScalarLerp;
}
