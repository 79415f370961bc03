#include "graphics/transition.h"

#include <algorithm>
#include <cstring>

#include "graphics/blend_mode.h"
#include "graphics/blit_rows.h"
#include "graphics/blit_view.h"
#include "graphics/rule_image.h"
#include "graphics/surface_lock.h"
#include "graphics/transition_crossfade.h"
#include "graphics/tween.h"

namespace {

// A size from a step tween over 1024 steps at step p: Qin and Qout are the quadratic
// curve started with 1024 and -1024 steps, S the mirrored sine.
template <class Tween>
int32_t TweenAt(int32_t from, int32_t to, int32_t steps, int p) {
    Tween tween;
    tween.Start(from, to, steps);
    tween.SetStep(p);
    return tween.GetValue();
}
int32_t Qin(int32_t a, int32_t b, int p) {
    return TweenAt<CQuadTween>(a, b, 1024, p);
}
int32_t Qout(int32_t a, int32_t b, int p) {
    return TweenAt<CQuadTween>(a, b, -1024, p);
}
int32_t S(int32_t a, int32_t b, int p) {
    return TweenAt<CSineTween>(a, b, -1024, p);
}

// Mixes s over d with alpha 1..254 through T8 on each channel, at every depth.
template <class P>
typename P::Stored MixT8(const BlendTables& t, int a, typename P::Stored s, typename P::Stored d) {
    if constexpr (P::kBpp >= 24) {
        return MixPixel<P>(t, a, s, d);
    } else {
        const COLORVALUE sv = P::ToValue(s), dv = P::ToValue(d);
        COLORVALUE out = 0;
        for (int shift = 0; shift < 24; shift += 8)
            out |= COLORVALUE(t.t8[a][(sv >> shift) & 0xFF] + t.t8[255 - a][(dv >> shift) & 0xFF])
                   << shift;
        return P::FromValue(out);
    }
}

// One transition call: the destination, both sources, the area and the progress.
struct Job {
    CSurface& dst;
    ISurface* first;
    ISurface* second;
    int32_t dx, dy, fx, fy, sx, sy, w, h;
    RECT clip;
    int p;

    RECT Area() const { return RECT{dx, dy, dx + w, dy + h}; }
    RECT FirstRect() const { return RECT{fx, fy, fx + w, fy + h}; }
    RECT SecondRect() const { return RECT{sx, sy, sx + w, sy + h}; }
    RECT DestinationBounds() const {
        const SIZE size = dst.GetSize();
        return RECT{0, 0, size.cx, size.cy};
    }

    bool FirstWhole(int opacity = 256) const {
        return dst.Blt(first, dx, dy, FirstRect(), clip, opacity);
    }
    bool SecondWhole(int opacity = 256) const {
        return dst.Blt(second, dx, dy, SecondRect(), clip, opacity);
    }
    bool Blend(int mode, bool ofSecond, int opacity, int param) const {
        return dst.BlendBlt(mode, ofSecond ? second : first, Area(),
                            ofSecond ? SecondRect() : FirstRect(), clip, opacity, param);
    }
    // The source's whole area scaled into the rectangle of size (cw, ch) centred on the area.
    bool Centred(bool ofSecond, int32_t cw, int32_t ch, int opacity, const RECT& cut) const {
        const RECT target{dx + (w - cw) / 2, dy + (h - ch) / 2, dx + (w - cw) / 2 + cw,
                          dy + (h - ch) / 2 + ch};
        return dst.StretchBlt(ofSecond ? second : first, target,
                              ofSecond ? SecondRect() : FirstRect(), cut, opacity);
    }

    // Kinds 5 to 8 and 11 to 14: 16 bands, each starting 4 lines after its predecessor.
    // direction: 0 downward, 1 upward, 2 rightward, 3 leftward.
    bool Cascade(int direction, int opacity) const {
        const bool vertical = direction < 2;
        const bool fromStart = direction == 0 || direction == 2;
        const int32_t extent = vertical ? h : w;
        if (extent <= 15) return false;
        const int32_t band = extent >> 4;
        int64_t off = int64_t(p) * (band + int64_t(extent) * 4 / band) / 1024;
        bool drew = false;
        for (int32_t start = 0; start < extent && off > 0; start += band, off -= 4) {
            const auto lines = int32_t(std::min<int64_t>({band, off, extent - start}));
            const int32_t at = fromStart ? start : extent - start - lines;
            const RECT src = vertical ? RECT{sx, sy + at, sx + w, sy + at + lines}
                                      : RECT{sx + at, sy, sx + at + lines, sy + h};
            drew |= dst.Blt(second, vertical ? dx : dx + at, vertical ? dy + at : dy, src, clip,
                            opacity);
        }
        return drew;
    }

    // Kinds 21, 31, 33: the first picture broken up, then the second one coming together.
    bool OutThenIn(int mode, int outParam, int inParam) const {
        if (p < 512) return Blend(mode, false, 256, outParam);
        if (p < 1023) return Blend(mode, true, 256, inParam);
        return SecondWhole();
    }

    // Kinds 22, 32, 34: both pictures broken up, the second one over the first.
    bool BothBroken(int mode, int firstParam, int secondOpacity, int secondParam) const {
        const bool drew = Blend(mode, false, 256, firstParam);
        return (secondOpacity > 0 && Blend(mode, true, secondOpacity, secondParam)) || drew;
    }

    bool Crossfade() const;
    bool CrossfadeRows(int alpha, bool& drew) const;
    bool Rule() const;
    bool Draw(int kind) const;
    bool Overlay(int kind) const;
};

// Kind 1: the second source over the first at alpha p >> 2 (255 from 1020 on).
bool Job::Crossfade() const {
    const int alpha = p >= 1020 ? 255 : p >> 2;
    bool drew = false;
    if (CrossfadeRows(alpha, drew)) return drew;
    drew = FirstWhole();
    return (alpha > 0 && SecondWhole(alpha)) || drew;
}

// The crossfade in one pass when both sources are opaque, distinct from the destination and
// cover the same clipped area (the usual case: whole-screen copies). With AVX2 the 32-bit rows
// mix both sources straight into the destination; otherwise each row of the first source is
// copied and the second mixed over it while the row is still in the cache, through the blit
// family's rows for the processor level. The pixels equal those of the two blits.
// False when the case does not apply (nothing drawn).
bool Job::CrossfadeRows(int alpha, bool& drew) const {
    if (first == &dst || second == &dst) return false;
    CSurfaceLock dstLock(&dst);
    CSurfaceLock firstLock(first);
    CSurfaceLock secondLock(second == first ? nullptr : second);
    SurfaceView d, a, b;
    if (!MakeSurfaceView(&dst, d) || !MakeSurfaceView(first, a) || !MakeSurfaceView(second, b))
        return false;
    if (a.mode != kTransOpaque || b.mode != kTransOpaque || d.mode == kTransAlpha) return false;
    RECT area, secondArea;
    POINT firstOrigin, secondOrigin;
    const bool any = ClipBlit(dx, dy, FirstRect(), clip, a, d, area, firstOrigin);
    if (any != ClipBlit(dx, dy, SecondRect(), clip, b, d, secondArea, secondOrigin)) return false;
    if (!any) return true;  // nothing inside: drew stays false
    if (!(area == secondArea)) return false;

    const BlendContext ctx = MakeBlendContext(second, b, alpha);
    const BlitRowFn mix = CachedBlitRows(d.depthClass, kTransOpaque, false).For(alpha);
    const CrossfadeRowFn fused = alpha > 0 && alpha < 255 && GetCpuLevel() >= CpuLevel::Avx2
                                     ? SelectCrossfadeRowAvx2(d.depthClass)
                                     : nullptr;
    const int32_t count = area.Width();
    const size_t rowBytes = size_t(count) * size_t(d.bytes);
    for (int32_t i = 0; i < area.Height(); ++i) {
        uint8_t* out = d.Pixel(area.left, area.top + i);
        const uint8_t* firstRow = a.Pixel(firstOrigin.x, firstOrigin.y + i);
        const uint8_t* secondRow = b.Pixel(secondOrigin.x, secondOrigin.y + i);
        if (fused) {
            fused(out, firstRow, secondRow, alpha, count);
            continue;
        }
        if (alpha < 255) std::memcpy(out, firstRow, rowBytes);
        if (alpha > 0) mix(ctx, BlitRow{out, nullptr, secondRow, nullptr, count});
    }
    drew = true;
    return true;
}

// Kind 2: per-pixel alpha from the transition rule image's ramp, inside the image's size.
bool Job::Rule() const {
    const CRuleImage& rule = GetTransitionRuleImage();
    if (!rule.GetBits()) return false;
    int32_t ruleWidth = 0, ruleHeight = 0;
    rule.GetSize(ruleWidth, ruleHeight);
    const SIZE firstSize = first->GetSize(), secondSize = second->GetSize();
    RECT area = Area();
    for (const RECT& limit :
         {clip, DestinationBounds(), RECT{dx, dy, dx + ruleWidth, dy + ruleHeight},
          RECT{dx - fx, dy - fy, dx - fx + firstSize.cx, dy - fy + firstSize.cy},
          RECT{dx - sx, dy - sy, dx - sx + secondSize.cx, dy - sy + secondSize.cy}}) {
        if (!IntersectRect(area, area, limit)) return false;
    }

    CSurfaceLock dstLock(&dst);
    CSurfaceLock firstLock(first == &dst ? nullptr : first);
    CSurfaceLock secondLock(second == &dst || second == first ? nullptr : second);
    SurfaceView d, a, b;
    if (!MakeSurfaceView(&dst, d) || !MakeSurfaceView(first, a) || !MakeSurfaceView(second, b))
        return false;

    uint8_t ramp[256];
    CRuleImage::BuildRamp(p, rule.GetSoftness(), ramp);
    const BlendTables& tables = GetBlendTables();
    WithPixelFormat(d.depthClass, [&](auto format) {
        using P = decltype(format);
        for (int32_t y = area.top; y < area.bottom; ++y) {
            for (int32_t x = area.left; x < area.right; ++x) {
                const int alpha = ramp[rule.GetRule(x - dx, y - dy)];
                const auto s1 = P::Load(a.Pixel(x - dx + fx, y - dy + fy));
                const auto s2 = P::Load(b.Pixel(x - dx + sx, y - dy + sy));
                const auto out = alpha == 0                 ? s1
                                 : alpha == 255 || s1 == s2 ? s2
                                                            : MixT8<P>(tables, alpha, s2, s1);
                P::Store(d.Pixel(x, y), out);
            }
        }
    });
    return true;
}

// The kinds that lay one picture whole under the other: 1 = the first, 2 = the second.
int Background(int kind) {
    if ((kind >= 3 && kind <= 20) || kind == 23 || kind == 27 || kind == 30) return 1;
    if (kind == 24 || kind == 28) return 2;
    return 0;
}

bool Job::Draw(int kind) const {
    bool drew = false;
    if (Background(kind) == 1) drew = FirstWhole();
    if (Background(kind) == 2) drew = SecondWhole();
    return Overlay(kind) || drew;
}

// What a kind draws over its background (or alone).
bool Job::Overlay(int kind) const {
    const int q = p >> 2;
    switch (kind) {
        case kTransitionCrossfade:
            return Crossfade();
        case kTransitionRule:
            return Rule();
        case 3:
            return Blend(kBlendHorizontalBlinds, true, 256, p);
        case 4:
            return Blend(kBlendVerticalBlinds, true, 256, p);
        case 5:
        case 6:
        case 7:
        case 8:
            return Cascade(kind - 5, 256);
        case 9:
            return Blend(kBlendHorizontalBlinds, true, q, p);
        case 10:
            return Blend(kBlendVerticalBlinds, true, q, p);
        case 11:
        case 12:
        case 13:
        case 14:
            return Cascade(kind - 11, q);
        case 15:
            return Blend(kBlendOrderedDissolve, true, 256, p);
        case 16:
            return Blend(kBlendSpiralDissolve, true, 256, p);
        // At progress 0 the first source alone shows: the dissolve's R <= p would still let the
        // blocks drawing R = 0 through.
        case 17:
            return p > 0 && Blend(kBlendRandomDissolve, true, 256, p);
        case 18:
            return Blend(kBlendOrderedDissolve, true, q, p);
        case 19:
            return Blend(kBlendSpiralDissolve, true, q, p);
        case 20:
            return Blend(kBlendRandomDissolve, true, q, p);
        case kTransitionMosaicOutIn:
            return OutThenIn(kBlendMosaic, p >> 3, (1024 - p) >> 3);
        case 22:
            return BothBroken(kBlendMosaic, p >> 3, std::clamp(q + (p >> 1) - 256, 0, 255),
                              (1024 - p) >> 3);
        case 23:
            return Centred(true, Qout(0, w, p), Qout(0, h, p), 256, clip);
        case 24:
            return Centred(false, S(w, 0, p), S(h, 0, p), 256, clip);
        case 25:
            return p == 1024 ? SecondWhole()
                             : Centred(false, Qin(w, 2 * w, p), Qin(h, 2 * h, p), 256, clip);
        case 26:
            return p == 0 ? FirstWhole()
                          : Centred(true, Qout(2 * w, w, p), Qout(2 * h, h, p), 256, clip);
        case 27:
            return Centred(true, Qout(0, w, p), Qout(0, h, p), (p >> 3) + q, clip);
        case 28:
            return Centred(false, S(w, 0, p), S(h, 0, p), 384 - (p >> 3) - q, clip);
        case 29: {
            const bool drew = Centred(false, Qin(w, 2 * w, p), Qin(h, 2 * h, p), 256, clip);
            return dst.Blt(second, dx, dy, SecondRect(), DestinationBounds(), q) || drew;
        }
        case 30:
            return Centred(true, Qout(2 * w, w, p), Qout(2 * h, h, p), q, DestinationBounds());
        case 31:
            return OutThenIn(kBlendScatter, p / 4, (1024 - p) / 4);
        case 32:
            return BothBroken(kBlendScatter, p / 8, q, (1024 - p) / 8);
        case 33:
            return OutThenIn(kBlendSmear, p / 2, (1024 - p) / 2);
        case 34:
            return BothBroken(kBlendSmear, p / 4, q, (1024 - p) / 4);
        default:
            return false;
    }
}

}  // namespace

bool Transition(CSurface& destination, int kind, ISurface* first, ISurface* second, int32_t dx,
                int32_t dy, int32_t fx, int32_t fy, int32_t sx, int32_t sy, int32_t width,
                int32_t height, const RECT& clip, int progress) {
    if (!destination.IsCreated() || !first || !second || !first->IsCreated() ||
        !second->IsCreated())
        return false;
    if (width <= 0 || height <= 0 || clip.IsEmpty() || clip.right < 0 || clip.bottom < 0)
        return false;
    const SIZE size = destination.GetSize();
    const RECT bounds{0, 0, size.cx, size.cy};
    if (kind == kTransitionFlash) {
        destination.Fill(0xFFFFFF);
        destination.OnTransitionDrawn(first, second, bounds);
        return true;
    }
    if (kind <= kTransitionNone || kind > kTransitionLast) return false;
    const bool scaledKind = kind >= 23 && kind <= 30;
    const int bpp = destination.GetBpp();
    if (!scaledKind && (first->GetBpp() != bpp || second->GetBpp() != bpp)) return false;

    // Below 0 counts as 0; above 1022 as 1024, except that the mosaic kind 21 is not raised.
    int p = std::max(progress, 0);
    if (p > 1022 && kind != kTransitionMosaicOutIn) p = 1024;

    const Job job{destination, first, second, dx, dy, fx, fy, sx, sy, width, height, clip, p};
    if (!job.Draw(kind)) return false;
    // The enlarging kinds may reach past the area: up to the clip, or (29, 30) anywhere on
    // the destination.
    const bool anywhere = kind == 29 || kind == 30;
    RECT changed = anywhere ? bounds : kind >= 25 && kind <= 28 ? clip : job.Area();
    if (!anywhere && !IntersectRect(changed, changed, clip)) return true;
    if (IntersectRect(changed, changed, bounds))
        destination.OnTransitionDrawn(first, second, changed);
    return true;
}
