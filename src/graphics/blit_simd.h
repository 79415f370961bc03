// The SIMD blit rows, written once over a vector-operations type V (128-bit SSE2 or
// 256-bit AVX2; see blit_sse2.cpp and blit_avx2.cpp). They reproduce the table arithmetic
// exactly: floor(x / 255) = (x * 0x8081) >> 23 for x <= 65025, floor(x / 31) =
// (x * 2115) >> 16 for x <= 1953, so every output byte equals the scalar row's.
// Remainders that do not fill a vector go through the scalar row.
#pragma once

#include "graphics/blit_rows.h"

namespace blit_simd {

// Every row consumes whole vectors and then hands the remaining pixels to Tail, so a row shorter
// than one vector is drawn entirely by the scalar code.
template <class V>
struct Kernels {
    using R = typename V::Reg;
    // SSE2 gives 4 pixels of 32 bits or 8 of 16 bits per vector; AVX2 gives 8 and 16.
    static constexpr int kPixels32 = V::kBytes / 4;
    static constexpr int kPixels16 = V::kBytes / 2;

    // MulHi16 already shifts by 16, and the extra 7 completes the shift of 23. For x = 510, 510 x
    // 32897 = 16777470, which is at least 2 x 8388608, giving 2; for x = 509 the result is 1.
    static R Div255(R x) { return V::template Srli16<7>(V::MulHi16(x, V::Set16(0x8081))); }
    // For x = 62, 62 x 2115 = 131130, which is at least 131072, giving 2; for x = 61 it is 129015,
    // giving 1.
    static R Div31(R x) { return V::MulHi16(x, V::Set16(2115)); }

    // s over d with one alpha byte per channel byte (a8); pixels equal to d stay d.
    static R Mix32(R s, R d, R a8) {
        const R z = V::Zero();
        const R n8 = V::Xor(a8, V::Set8(0xFF));
        const R lo = V::Add16(Div255(V::MulLo16(V::UnpackLo8(s, z), V::UnpackLo8(a8, z))),
                              Div255(V::MulLo16(V::UnpackLo8(d, z), V::UnpackLo8(n8, z))));
        const R hi = V::Add16(Div255(V::MulLo16(V::UnpackHi8(s, z), V::UnpackHi8(a8, z))),
                              Div255(V::MulLo16(V::UnpackHi8(d, z), V::UnpackHi8(n8, z))));
        // Without this select, s = d = 100 at a = 128 would become 50 + 49 = 99, because of the
        // two separate floors.
        return V::Select(V::CmpEq32(s, d), d, V::Pack16(lo, hi));
    }

    // 15/16-bit pixels with a level (0..31) per 16-bit lane.
    template <bool k565>
    static R Mix16(R s, R d, R level) {
        // nl is 31 - level, so the two weights of each field always total 31.
        const R nl = V::Sub16(V::Set16(31), level);
        const R m5 = V::Set16(0x1F);
        const R mg = V::Set16(k565 ? 0x3F : 0x1F);
        constexpr int kRed = k565 ? 11 : 10;
        auto mix = [&](R sf, R df) {
            return V::Add16(Div31(V::MulLo16(sf, level)), Div31(V::MulLo16(df, nl)));
        };
        const R r =
            mix(V::And(V::template Srli16<kRed>(s), m5), V::And(V::template Srli16<kRed>(d), m5));
        const R g = mix(V::And(V::template Srli16<5>(s), mg), V::And(V::template Srli16<5>(d), mg));
        const R b = mix(V::And(s, m5), V::And(d, m5));
        // Each mixed field stays within its width, so a mixed 555 pixel comes out with bit 15
        // clear.
        const R out = V::Or(V::Or(V::template Slli16<kRed>(r), V::template Slli16<5>(g)), b);
        return V::Select(V::CmpEq16(s, d), d, out);
    }

    // With SSE2 and 10 pixels of 32 bits, the vectors cover pixels 0 to 7 and this call draws
    // pixels 8 and 9.
    template <typename C>
    static void Tail(const BlendContext& ctx, const BlitRow& row, int32_t i) {
        ScalarBlitRow<C>(ctx, row, i);
    }

    static void Const32(const BlendContext& ctx, const BlitRow& row) {
        // All four bytes of each pixel get the same weight, the fourth byte included.
        const R a8 = V::Set8(uint8_t(ctx.opacity));
        int32_t i = 0;
        for (; i + kPixels32 <= row.count; i += kPixels32) {
            uint8_t* d = row.dst + i * 4;
            V::Store(d, Mix32(V::Load(row.src + i * 4), V::Load(d), a8));
        }
        Tail<Combiner<Pixel32, kTransOpaque, false>>(ctx, row, i);
    }

    static void Key32(const BlendContext& ctx, const BlitRow& row) {
        const R rgb = V::Set32(0xFFFFFF);
        const R key = V::Set32(ctx.key);
        const R a8 = V::Set8(uint8_t(ctx.opacity));
        // This row is also the opacity-255 entry of its set, because only opaque sources get the
        // memmove copy.
        const bool copy = ctx.opacity >= 255;
        int32_t i = 0;
        for (; i + kPixels32 <= row.count; i += kPixels32) {
            uint8_t* dp = row.dst + i * 4;
            const R s = V::Load(row.src + i * 4);
            const R d = V::Load(dp);
            // Only the low 24 bits of the source are compared with the key.
            const R isKey = V::CmpEq32(V::And(s, rgb), key);
            // AndNot gives key pixels a weight of 0, and Mix32 at weight 0 returns d unchanged.
            V::Store(dp, copy ? V::Select(isKey, d, s) : Mix32(s, d, V::AndNot(isKey, a8)));
        }
        Tail<Combiner<Pixel32, kTransColorKey, false>>(ctx, row, i);
    }

    static void Alpha32(const BlendContext& ctx, const BlitRow& row) {
        // Opacity is subtracted from alpha rather than multiplied: at opacity 200 the cut is 55,
        // so alpha 255 becomes 200 and alpha 40 becomes 0 through saturation.
        const R cut = V::Set8(uint8_t(255 - ctx.opacity));
        int32_t i = 0;
        for (; i + kPixels32 <= row.count; i += kPixels32) {
            R a8 = V::SubsU8(V::ExpandAlpha32(row.srcAlpha + i), cut);
            // A block that is fully transparent is neither loaded nor stored.
            if (V::AllZero(a8)) continue;
            uint8_t* dp = row.dst + i * 4;
            const R s = V::Load(row.src + i * 4);
            V::Store(dp, V::AllOnes(a8) ? s : Mix32(s, V::Load(dp), a8));
        }
        Tail<Combiner<Pixel32, kTransAlpha, false>>(ctx, row, i);
    }

    template <bool k565>
    static void Const16(const BlendContext& ctx, const BlitRow& row) {
        // For example, opacity 200 gives level 25, and opacity 255 gives level 31.
        const R level = V::Set16(uint16_t(ctx.opacity >> 3));
        int32_t i = 0;
        for (; i + kPixels16 <= row.count; i += kPixels16) {
            uint8_t* d = row.dst + i * 2;
            V::Store(d, Mix16<k565>(V::Load(row.src + i * 2), V::Load(d), level));
        }
        using P = std::conditional_t<k565, Pixel16, Pixel15>;
        Tail<Combiner<P, kTransOpaque, false>>(ctx, row, i);
    }

    template <bool k565>
    static void Key16(const BlendContext& ctx, const BlitRow& row) {
        // The whole 16-bit pixel is compared with the key, the top bit of 555 included.
        const R key = V::Set16(uint16_t(ctx.key));
        const R level = V::Set16(uint16_t(ctx.opacity >> 3));
        const bool copy = ctx.opacity >= 255;
        int32_t i = 0;
        for (; i + kPixels16 <= row.count; i += kPixels16) {
            uint8_t* dp = row.dst + i * 2;
            const R s = V::Load(row.src + i * 2);
            const R d = V::Load(dp);
            const R out = copy ? s : Mix16<k565>(s, d, level);
            V::Store(dp, V::Select(V::CmpEq16(s, key), d, out));
        }
        using P = std::conditional_t<k565, Pixel16, Pixel15>;
        Tail<Combiner<P, kTransColorKey, false>>(ctx, row, i);
    }

    template <bool k565>
    static void Alpha16(const BlendContext& ctx, const BlitRow& row) {
        const R cut = V::Set16(uint16_t(255 - ctx.opacity));
        const R full = V::Set16(255);
        int32_t i = 0;
        for (; i + kPixels16 <= row.count; i += kPixels16) {
            const R a = V::SubsU16(V::LoadAlpha16(row.srcAlpha + i), cut);
            if (V::AllZero(a)) continue;
            uint8_t* dp = row.dst + i * 2;
            const R s = V::Load(row.src + i * 2);
            const R d = V::Load(dp);
            // Alpha 255 copies and alpha 0 skips whole pixels, the top bit of 555 included.
            R out = Mix16<k565>(s, d, V::template Srli16<3>(a));
            out = V::Select(V::CmpEq16(a, full), s, out);
            out = V::Select(V::CmpEq16(a, V::Zero()), d, out);
            V::Store(dp, out);
        }
        using P = std::conditional_t<k565, Pixel16, Pixel15>;
        Tail<Combiner<P, kTransAlpha, false>>(ctx, row, i);
    }

    // a + ((b - a) x w >> 16) per 16-bit lane, exactly: the signed high half of the product
    // is one d short when w (unsigned) has its top bit set.
    static R Lerp16(R a, R b, R w) {
        const R d = V::Sub16(b, a);
        // With d = -10 and w = 32768, the signed high half is 5; adding d gives -5, which equals
        // (-10 x 32768) >> 16.
        return V::Add16(a, V::Add16(V::MulHiS16(d, w), V::And(d, V::template Srai16<15>(w))));
    }

    // When weights is given, it must hold bytes entries. Each vector is split into a low half and
    // a high half, and each half gets its own weights.
    static void LerpRow(const uint8_t* a, const uint8_t* b, const uint16_t* weights,
                        uint16_t weight, uint8_t* out, int32_t bytes) {
        const R z = V::Zero();
        R wlo = V::Set16(weight), whi = wlo;
        int32_t k = 0;
        for (; k + V::kBytes <= bytes; k += V::kBytes) {
            if (weights) V::LoadWeights(weights + k, wlo, whi);
            const R va = V::Load(a + k), vb = V::Load(b + k);
            const R lo = Lerp16(V::UnpackLo8(va, z), V::UnpackLo8(vb, z), wlo);
            const R hi = Lerp16(V::UnpackHi8(va, z), V::UnpackHi8(vb, z), whi);
            V::Store(out + k, V::Pack16(lo, hi));
        }
        ScalarLerpRow(a, b, weights, weight, out, bytes, k);
    }

    // The hot rows this layer offers; null for the others.
    static BlitRowFn Select(int depthClass, int srcMode) {
        // Only the 32-bit, 565 and 555 classes have vector rows. Any source mode other than opaque
        // or color key gets the alpha row.
        if (depthClass == 3) {
            if (srcMode == kTransOpaque) return &Const32;
            if (srcMode == kTransColorKey) return &Key32;
            return &Alpha32;
        }
        if (depthClass == 1) {
            if (srcMode == kTransOpaque) return &Const16<true>;
            if (srcMode == kTransColorKey) return &Key16<true>;
            return &Alpha16<true>;
        }
        if (depthClass == 0) {
            if (srcMode == kTransOpaque) return &Const16<false>;
            if (srcMode == kTransColorKey) return &Key16<false>;
            return &Alpha16<false>;
        }
        return nullptr;
    }
};

}  // namespace blit_simd
