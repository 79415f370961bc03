// GetBlendBounds against BlendBlt: every pixel and alpha byte a draw changes lies inside the
// rectangle GetBlendBounds gives for the same arguments, over random modes, parameters,
// depths, transparencies, rectangles and clips.
#include <gtest/gtest.h>

#include <vector>

#include "graphics/blend_mode.h"
#include "graphics/mersenne_twister.h"
#include "graphics/rule_image.h"
#include "graphics/surface.h"
#include "platform/virtual_clock.h"
#include "unit/test_seed.h"

namespace {

// Destination size shared by Snapshot and the test. Sources and rectangles are drawn so that they
// can overhang it.
constexpr int32_t kDstW = 48, kDstH = 40;

// Every pixel and alpha byte of the destination, to compare before and after.
std::vector<uint32_t> Snapshot(CSurface& s) {
    std::vector<uint32_t> out;
    for (int32_t y = 0; y < kDstH; ++y)
        for (int32_t x = 0; x < kDstW; ++x)
            out.push_back(s.GetPixel(x, y) | uint32_t(s.GetAlpha(x, y)) << 24);
    return out;
}

// Pixels get random 24-bit colours. When alpha is wanted, a pixel gets 255 whenever Below(3) is
// zero, so fully opaque pixels are common among the random ones.
void Scribble(CMersenneTwister& r, CSurface& s, bool alpha) {
    const SIZE size = s.GetSize();
    if (alpha) s.SetAlphaEnable(true);
    for (int32_t y = 0; y < size.cy; ++y) {
        for (int32_t x = 0; x < size.cx; ++x) {
            s.SetPixel(x, y, r.Next() & 0xFFFFFF);
            if (alpha) s.SetAlpha(x, y, uint8_t(r.Below(3) == 0 ? 255 : r.Next()));
        }
    }
}

// Width and height come from Below(span), so a rectangle can be empty, and negative left and top
// let it start off the surface.
RECT RandomRect(CMersenneTwister& r, int32_t left, int32_t top, int32_t span) {
    const int32_t x = left + r.Below(span), y = top + r.Below(span);
    return RECT{x, y, x + r.Below(span), y + r.Below(span)};
}

// A parameter in the range the mode reads: a progress, an angle or a small size.
int RandomParam(CMersenneTwister& r, int mode) {
    switch (mode) {
        case kBlendBlur:
        case kBlendMosaic:
        case kBlendScatter:
        case kBlendSmear:
            // Shifted down so that small negative values also reach the mode.
            return r.Below(14) - 2;
        default:
            return r.Below(1100) - 30;
    }
}

TEST(BlendBounds, EveryChangedPixelLiesInsideTheBounds) {
    platform::VirtualClock clock;  // modes 9, 12 and 13 seed from the clock
    // Installed for the whole loop and removed at the end, so those modes read the test's clock
    // rather than the real one.
    platform::SetClock(&clock);
    CSurface rulePicture;
    ASSERT_TRUE(rulePicture.Create(5, 3, 24));
    CMersenneTwister ruleNoise(7);
    Scribble(ruleNoise, rulePicture, false);
    // The shared sprite rule image is built from a 5 by 3 noise picture at 21 by 17 with softness
    // 16. It is released and its softness reset at the end, so later tests find the default.
    CRuleImage& rule = GetSpriteRuleImage();
    ASSERT_TRUE(rule.Build(&rulePicture, 21, 17));
    rule.SetSoftness(16);

    const int depths[] = {15, 16, 24, 32};
    test_seed::ForEachSeed(1, 3000, [&](uint32_t seed) {
        CMersenneTwister r(seed);
        const int bpp = depths[r.Below(4)];
        const int mode = r.Below(kBlendModeCount);
        const int srcMode = r.Below(3);  // opaque, colour key, alpha
        CSurface dst, src;
        ASSERT_TRUE(dst.Create(kDstW, kDstH, bpp));
        ASSERT_TRUE(src.Create(1 + r.Below(30), 1 + r.Below(30), bpp));
        Scribble(r, dst, r.Below(2) == 1);
        Scribble(r, src, srcMode == 2);
        if (srcMode == 1) {
            // Keying on the colour of pixel (0, 0) makes sure at least one source pixel is keyed.
            src.SetColorKey(src.GetPixel(0, 0) & 0xFFFFFF);
            src.SetColorKeyEnable(true);
        }
        const RECT srcRect = RandomRect(r, -4, -4, 32);
        RECT dstRect = RandomRect(r, -12, -12, 56);
        if (r.Below(4) != 0) {  // mostly the same size: the modes proper
            dstRect.right = dstRect.left + srcRect.Width();
            dstRect.bottom = dstRect.top + srcRect.Height();
        }
        // When Below(3) is zero the clip covers the whole destination; otherwise it cuts it at
        // random.
        const RECT clip = r.Below(3) == 0 ? RECT{0, 0, 10000, 10000} : RandomRect(r, -8, -8, 60);
        // Full opacity half the time, otherwise a random value from Below(258), which includes 0.
        const int opacity = r.Below(2) ? 256 : r.Below(258);
        const int param = RandomParam(r, mode);
        SCOPED_TRACE(testing::Message() << "mode " << mode << " param " << param << " bpp " << bpp
                                        << " source mode " << srcMode << " opacity " << opacity);

        // The bounds are asked for before drawing, with exactly the arguments BlendBlt gets.
        const RECT bounds = dst.GetBlendBounds(mode, &src, dstRect, srcRect, clip, opacity, param);
        const std::vector<uint32_t> before = Snapshot(dst);
        dst.BlendBlt(mode, &src, dstRect, srcRect, clip, opacity, param);
        const std::vector<uint32_t> after = Snapshot(dst);
        for (int32_t y = 0; y < kDstH; ++y) {
            for (int32_t x = 0; x < kDstW; ++x) {
                const size_t i = size_t(y) * kDstW + size_t(x);
                if (before[i] != after[i]) {
                    // ASSERT returns from the lambda at the first stray pixel, after printing the
                    // bounds it escaped.
                    ASSERT_TRUE(bounds.Contains(x, y))
                        << "pixel " << x << "," << y << " changed outside " << bounds.left << ","
                        << bounds.top << "-" << bounds.right << "," << bounds.bottom;
                }
            }
        }
    });
    rule.Release();
    rule.SetSoftness(CRuleImage::kDefaultSoftness);
    platform::SetClock(nullptr);
}

}  // namespace
