#include "graphics/blit_rows.h"

#include <cstring>

namespace {

template <typename C>
void ScalarRow(const BlendContext& ctx, const BlitRow& row) {
    ScalarBlitRow<C>(ctx, row);
}

// An opaque source at full opacity: a straight copy of the row.
template <int kBytes>
void CopyRow(const BlendContext&, const BlitRow& row) {
    std::memmove(row.dst, row.src,
                 size_t(row.count) * kBytes);  // source and destination may be one surface
}

BlitRowFn SelectScalar(int depthClass, int srcMode, bool dstAlpha) {
    BlitRowFn fn = nullptr;
    const BlendContext unused;
    WithCombiner(depthClass, srcMode, dstAlpha, unused,
                 [&](auto combiner) { fn = &ScalarRow<decltype(combiner)>; });
    return fn;
}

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

BlitRowFn SelectBlitRow(int depthClass, int srcMode, bool dstAlpha, int opacity, CpuLevel level) {
    if (!dstAlpha && srcMode == kTransOpaque && opacity >= 255) return SelectCopy(depthClass);
    if (!dstAlpha) {
        BlitRowFn fn = nullptr;
        if (level >= CpuLevel::Avx2) fn = SelectBlitRowAvx2(depthClass, srcMode, opacity);
        if (!fn && level >= CpuLevel::Sse2) fn = SelectBlitRowSse2(depthClass, srcMode, opacity);
        if (fn) return fn;
    }
    return SelectScalar(depthClass, srcMode, dstAlpha);
}

void ScalarLerpRow(const uint8_t* a, const uint8_t* b, const uint16_t* weights, uint16_t weight,
                   uint8_t* out, int32_t bytes, int32_t first) {
    for (int32_t k = first; k < bytes; ++k) {
        const int32_t w = weights ? weights[k] : weight;
        out[k] = uint8_t(a[k] + ((int32_t(b[k]) - int32_t(a[k])) * w >> 16));
    }
}

namespace {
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
