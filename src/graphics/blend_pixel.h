// The pixel arithmetic of the blit family, written once over the pixel-format traits.
// Scalar code here defines every result; the SIMD rows must match it byte for byte.
#pragma once

#include <cstdint>
#include <type_traits>

#include "graphics/blend_tables.h"
#include "graphics/pixel_format.h"

// Mixes s over d with alpha a (1..254): per byte T8[a][s] + T8[255 - a][d] for 24 and
// 32 bpp (all four bytes of a 32-bit pixel), T[a >> 3][s] + T[31 - (a >> 3)][d] for 15/16.
template <typename P>
typename P::Stored MixPixel(const BlendTables& t, int a, typename P::Stored s,
                            typename P::Stored d) {
    if constexpr (P::kBpp == 15) {
        const int l = a >> 3;
        return uint16_t(t.t555[l][s & 0x7FFF] + t.t555[31 - l][d & 0x7FFF]);
    } else if constexpr (P::kBpp == 16) {
        const int l = a >> 3;
        return uint16_t(t.t565[l][s] + t.t565[31 - l][d]);
    } else {
        const uint8_t* ts = t.t8[a];
        const uint8_t* td = t.t8[255 - a];
        uint32_t r = 0;
        for (int i = 0; i < P::kBytes; ++i) {
            const int shift = 8 * i;
            r |= uint32_t(ts[(s >> shift) & 0xFF] + td[(d >> shift) & 0xFF]) << shift;
        }
        return r;
    }
}

// What one draw call combines with: the tables, the opacity (0..255) and the colour key
// as the source stores it.
struct BlendContext {
    const BlendTables* tables = nullptr;
    int opacity = 255;
    uint32_t key = 0;
};

// Puts source pixels onto a destination pixel for one source transparency mode and
// destination kind. Apply takes the pixel and its plane byte; Put takes an alpha that is
// already effective (1..255), which the rule blend computes itself.
template <typename Px, int SrcMode, bool DstAlpha>
struct Combiner {
    using P = Px;
    using Stored = typename P::Stored;
    static constexpr int kSrcMode = SrcMode;
    static constexpr bool kDstAlpha = DstAlpha;

    const BlendContext& ctx;

    // Colour-keyed sources skip their key pixels.
    bool IsKey(Stored s) const { return SrcMode == kTransColorKey && P::KeyBits(s) == ctx.key; }

    // The alpha of one source pixel after the opacity; 0 or less means skip.
    int Alpha(uint8_t planeAlpha) const {
        if constexpr (SrcMode == kTransAlpha) {
            return ctx.opacity == 255 ? planeAlpha : planeAlpha - (255 - ctx.opacity);
        } else {
            return ctx.opacity;
        }
    }

    void Put(uint8_t* d, uint8_t* da, Stored s, int a) const {
        const BlendTables& t = *ctx.tables;
        if constexpr (DstAlpha) {
            // "Over" onto a destination that has its own alpha plane.
            const int ad = *da;
            if (ad == 0) {
                P::Store(d, s);
                *da = uint8_t(a);
                return;
            }
            const int b = t.t8[ad][255 - a];
            const int sum = a + b;
            const uint8_t* ws = t.t8[a * 255 / sum];
            const uint8_t* wd = t.t8[b * 255 / sum];
            const COLORVALUE sv = P::ToValue(s);
            const COLORVALUE dv = P::ToValue(P::Load(d));
            COLORVALUE out = 0;
            for (int shift = 0; shift < 24; shift += 8) {
                out |= COLORVALUE(ws[(sv >> shift) & 0xFF] + wd[(dv >> shift) & 0xFF]) << shift;
            }
            P::Store(d, P::FromValue(out));
            *da = uint8_t(sum);
        } else {
            if (a >= 255) {
                P::Store(d, s);
                return;
            }
            const Stored dv = P::Load(d);
            if (dv == s) return;
            P::Store(d, MixPixel<P>(t, a, s, dv));
        }
    }

    void Apply(uint8_t* d, uint8_t* da, const uint8_t* sp, uint8_t planeAlpha) const {
        const Stored s = P::Load(sp);
        if (IsKey(s)) return;
        const int a = Alpha(planeAlpha);
        if (a <= 0) return;
        Put(d, da, s, a);
    }
};

// Calls fn(Combiner<...>{ctx}) for a depth class, source mode and destination kind.
template <typename Fn>
void WithCombiner(int depthClass, int srcMode, bool dstAlpha, const BlendContext& ctx, Fn&& fn) {
    WithPixelFormat(depthClass, [&](auto format) {
        using P = decltype(format);
        auto pick = [&](auto mode) {
            constexpr int M = decltype(mode)::value;
            if (dstAlpha) {
                fn(Combiner<P, M, true>{ctx});
            } else {
                fn(Combiner<P, M, false>{ctx});
            }
        };
        switch (srcMode) {
            case kTransColorKey:
                pick(std::integral_constant<int, kTransColorKey>{});
                break;
            case kTransAlpha:
                pick(std::integral_constant<int, kTransAlpha>{});
                break;
            default:
                pick(std::integral_constant<int, kTransOpaque>{});
                break;
        }
    });
}
