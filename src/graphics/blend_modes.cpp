/*
 * Builds the per-mode table that FindBlendMode hands out and BlendReach reads, one row per mode
 * number. Each draw entry unpacks an SBlendCall into its routine: the destination point is
 * dstRect's top-left, and param and, for the random modes, seed are passed through. Only the copy
 * modes carry a scaled draw. Only rotation, blur, scatter and smear carry a spread function.
 * Callers fetch a row once, then use it both to draw and, through BlendReach, to learn what that
 * same mode may touch.
 */
#include "graphics/blend_modes.h"

namespace {

// Cell thresholds of the ordered and spiral dissolves, by index 4y + x.
constexpr int kOrderedThresholds[16] = {256, 640, 128, 768, 896,  512, 1024, 384,
                                        128, 768, 256, 640, 1024, 384, 896,  512};
// DrawCellDissolve gets a margin of 32 with these thresholds and 64 with the ordered ones. Since a
// cell shows once p >= threshold - margin, a cell here with threshold 64 shows from p = 32.
constexpr int kSpiralThresholds[16] = {64,  128,  192, 256, 768, 832, 896, 320,
                                       704, 1024, 960, 384, 640, 576, 512, 448};

using Call = SBlendCall;

// Only dstRect's top-left is used and param is ignored, so modes 0 and 1 draw alike at equal sizes
// and differ only through drawScaled.
RECT Blit(const BlendJob& job, const Call& c) {
    return DrawBlit(job, c.dstRect.left, c.dstRect.top, c.srcRect, c.clip);
}

// The whole dstRect goes through because the rotation centre is dstRect.left plus half the source
// width, and likewise for the top.
RECT Rotate(const BlendJob& job, const Call& c) {
    return DrawRotated(job, c.dstRect, c.srcRect, c.clip, c.param);
}

// Always true, even at p = 0, so BlendReach reports the padded rotation bounds rather than the
// plain placed rectangle.
bool RotationSpread(const RECT& dstRect, const RECT& srcRect, int p, RECT& area) {
    area = RotationBounds(dstRect, srcRect, p);
    return true;
}
// A b of 1 or less declines, so BlendReach falls back to the source rectangle placed at the
// destination point.
bool BlurSpread(const RECT& dstRect, const RECT& srcRect, int b, RECT& area) {
    if (b <= 1) return false;
    area = BlurBounds(dstRect.left, dstRect.top, srcRect, b);
    return true;
}
// A d of 0 or less declines, with the same fallback as blur.
bool ScatterSpread(const RECT& dstRect, const RECT& srcRect, int d, RECT& area) {
    if (d <= 0) return false;
    area = ScatterBounds(dstRect.left, dstRect.top, srcRect, d);
    return true;
}

// Indexed by mode: draw, scaled draw, spread, rule image, seeded.
const SBlendModeRow kModes[kBlendModeCount] = {
    /* kBlendCopy */ {Blit, DrawPointScaled, nullptr, false, false},
    /* kBlendBilinear */ {Blit, DrawBilinearScaled, nullptr, false, false},
    /* kBlendRotate */
    {Rotate, nullptr, RotationSpread, false, false},
    /* kBlendRotateAlt */
    {Rotate, nullptr, RotationSpread, false, false},
    /* kBlendRule */
    {[](const BlendJob& j, const Call& c) {
         return DrawRuleBlend(j, c.dstRect.left, c.dstRect.top, c.srcRect, c.clip, c.param);
     },
     nullptr, nullptr, true, false},
    /* kBlendHorizontalBlinds */
    {[](const BlendJob& j, const Call& c) {
         return DrawBlinds(j, c.dstRect.left, c.dstRect.top, c.srcRect, c.clip, c.param, false);
     },
     nullptr, nullptr, false, false},
    /* kBlendVerticalBlinds */
    {[](const BlendJob& j, const Call& c) {
         return DrawBlinds(j, c.dstRect.left, c.dstRect.top, c.srcRect, c.clip, c.param, true);
     },
     nullptr, nullptr, false, false},
    /* kBlendOrderedDissolve */
    {[](const BlendJob& j, const Call& c) {
         return DrawCellDissolve(j, c.dstRect.left, c.dstRect.top, c.srcRect, c.clip, c.param,
                                 kOrderedThresholds, 64);
     },
     nullptr, nullptr, false, false},
    /* kBlendSpiralDissolve */
    {[](const BlendJob& j, const Call& c) {
         return DrawCellDissolve(j, c.dstRect.left, c.dstRect.top, c.srcRect, c.clip, c.param,
                                 kSpiralThresholds, 32);
     },
     nullptr, nullptr, false, false},
    /* kBlendRandomDissolve */
    {[](const BlendJob& j, const Call& c) {
         return DrawRandomDissolve(j, c.dstRect.left, c.dstRect.top, c.srcRect, c.clip, c.param,
                                   c.seed);
     },
     nullptr, nullptr, false, true},
    /* kBlendBlur */
    {[](const BlendJob& j, const Call& c) {
         return DrawBlur(j, c.dstRect.left, c.dstRect.top, c.srcRect, c.clip, c.param);
     },
     nullptr, BlurSpread, false, false},
    /* kBlendMosaic */
    {[](const BlendJob& j, const Call& c) {
         return DrawMosaic(j, c.dstRect.left, c.dstRect.top, c.srcRect, c.clip, c.param);
     },
     nullptr, nullptr, false, false},
    /* kBlendScatter */
    {[](const BlendJob& j, const Call& c) {
         return DrawScatter(j, c.dstRect.left, c.dstRect.top, c.srcRect, c.clip, c.param, false,
                            c.seed);
     },
     nullptr, ScatterSpread, false, true},
    /* kBlendSmear */
    {[](const BlendJob& j, const Call& c) {
         return DrawScatter(j, c.dstRect.left, c.dstRect.top, c.srcRect, c.clip, c.param, true,
                            c.seed);
     },
     nullptr, ScatterSpread, false, true},
};

}  // namespace

// Negative numbers and numbers from kBlendModeCount (14) up give null, which callers must check
// before using a row.
const SBlendModeRow* FindBlendMode(int mode) {
    return mode >= 0 && mode < kBlendModeCount ? &kModes[mode] : nullptr;
}

// The fallback uses only dstRect's top-left and the source size. With dst top-left (10, 20) and a
// 30 x 40 source it gives {10, 20, 40, 60}.
RECT BlendReach(const SBlendModeRow* row, const RECT& dstRect, const RECT& srcRect, int param) {
    RECT area;
    // area is read only after spread has returned true, having written it.
    if (row && row->spread && row->spread(dstRect, srcRect, param, area)) return area;
    const int32_t x = dstRect.left, y = dstRect.top;
    return RECT{x, y, x + srcRect.Width(), y + srcRect.Height()};
}
