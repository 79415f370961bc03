/*
 * Checks the blend tables, the random generator and CSurface's blits and effect modes on small
 * surfaces, with each expected pixel worked out by hand or from the tables. Most tests build
 * surfaces through MakeSurface, draw with Blt, StretchBlt or BlendBlt, and read single pixels
 * back. The scatter and dissolve tests lock both surfaces and call the drawing functions directly
 * through a BlendJob made from surface views and a blend context. The rule test changes the shared
 * sprite rule image, then releases it and resets its softness so later tests see the default.
 */
#include <gtest/gtest.h>

#include "graphics/blend_ops.h"
#include "graphics/blend_tables.h"
#include "graphics/mersenne_twister.h"
#include "graphics/rule_image.h"
#include "graphics/surface.h"
#include "graphics/surface_lock.h"

namespace {

// Far larger than any surface here, so it never clips anything.
const RECT kNoClip{0, 0, 10000, 10000};

// ASSERT_TRUE inside a void helper returns only from the helper: on a failed Create the fill is
// skipped, but the calling test goes on.
void MakeSurface(CSurface& s, int32_t w, int32_t h, int bpp, COLORREF fill) {
    ASSERT_TRUE(s.Create(w, h, bpp));
    s.Fill(fill);
}

TEST(BlendTables, Values) {
    const BlendTables& t = GetBlendTables();
    EXPECT_EQ(t.t8[128][255], 128);
    EXPECT_EQ(t.t8[255][77], 77);
    EXPECT_EQ(t.t8[0][255], 0);
    // 100 * 100 / 255 is 39.2, so the table gives 39.
    EXPECT_EQ(t.t8[100][100], 39);
    EXPECT_EQ(t.t555[31][0x7FFF], 0x7FFF);
    EXPECT_EQ(t.t555[0][0x7FFF], 0);
    EXPECT_EQ(t.t565[31][0xFFFF], 0xFFFF);
    EXPECT_EQ(t.t565[1][0xFFFF], 0x0841);  // 31 -> 1, 63 -> 2, 31 -> 1
    // Green 63 at level 16 gives 63 * 16 / 31 = 32.5, kept as 32 and shifted back into the green
    // field.
    EXPECT_EQ(t.t565[16][0x07E0], 32 << 5);
}

TEST(MersenneTwister, ReferenceOutputs) {
    CMersenneTwister unseeded;
    CMersenneTwister seeded(4357);
    const uint32_t expect[] = {3510405877u, 4290933890u, 2191955339u, 564929546u, 152112058u};
    for (uint32_t e : expect) {
        // The default constructor must give the same sequence as seed 4357.
        EXPECT_EQ(unseeded.Next(), e);
        EXPECT_EQ(seeded.Next(), e);
    }
    CMersenneTwister a(1), b(1);
    for (int i = 0; i < 1000; ++i) a.Next();  // crosses the 624-word refill
    const uint32_t n = a.Next();
    for (int i = 0; i < 1000; ++i) b.Next();
    // b has taken as many values as a had before n, so its next draw is the one that produced n,
    // and Below(1000) must equal n % 1000.
    EXPECT_EQ(b.Below(1000), int32_t(n % 1000));
    EXPECT_EQ(b.Below(0), 0);
}

// Pixel arithmetic cases from single-pixel blits.
TEST(Blend, PixelArithmetic) {
    CSurface dst, src;
    // Opacity 256 acts as 255: a straight copy.
    MakeSurface(dst, 1, 1, 32, 0);
    MakeSurface(src, 1, 1, 32, MakeColorRef(1, 2, 3));
    EXPECT_TRUE(dst.Blt(&src, 0, 0, RECT{0, 0, 1, 1}, kNoClip, 256));
    // Opacity 256 must copy exactly like 255 rather than exceed it.
    EXPECT_EQ(dst.GetPixel(0, 0), 0x010203u);

    // Alpha 128 of white onto black gives exactly 128.
    dst.Fill(0);
    src.Fill(MakeColorRef(255, 255, 255));
    src.SetAlphaEnable(true);
    src.FillAlpha(128);
    dst.Blt(&src, 0, 0, RECT{0, 0, 1, 1}, kNoClip, 255);
    // 255 * 128 / 255 is 128 (0x80) in each channel.
    EXPECT_EQ(dst.GetPixel(0, 0), 0x808080u);

    // Alpha 100 with opacity 200 is 45; with opacity 150 the pixel is skipped.
    const BlendTables& t = GetBlendTables();
    dst.Fill(MakeColorRef(10, 10, 10));
    src.FillAlpha(100);
    dst.Blt(&src, 0, 0, RECT{0, 0, 1, 1}, kNoClip, 200);
    // The weights 45 and 210 add to 255: 45 from white plus t8[210][10] from the old 10 gives 45 +
    // 8 = 53 per channel.
    const uint32_t c45 = uint32_t(t.t8[45][255] + t.t8[210][10]);
    EXPECT_EQ(dst.GetPixel(0, 0), c45 * 0x010101u);
    dst.Fill(MakeColorRef(10, 10, 10));
    // Passes whether Blt reports nothing drawn or the pixel stays unchanged; the next line checks
    // the pixel on its own.
    EXPECT_FALSE(dst.Blt(&src, 0, 0, RECT{0, 0, 1, 1}, kNoClip, 150) &&
                 dst.GetPixel(0, 0) != 0x0A0A0Au);
    EXPECT_EQ(dst.GetPixel(0, 0), 0x0A0A0Au);

    // 16 bpp: opacity 7 changes nothing, 8 uses level 1.
    CSurface d16, s16;
    MakeSurface(d16, 1, 1, 16, 0);
    MakeSurface(s16, 1, 1, 16, MakeColorRef(255, 255, 255));
    d16.Blt(&s16, 0, 0, RECT{0, 0, 1, 1}, kNoClip, 7);
    EXPECT_EQ(d16.GetPixel(0, 0), 0u);
    d16.Blt(&s16, 0, 0, RECT{0, 0, 1, 1}, kNoClip, 8);
    // Level 1 of white is 0x0841, the value checked in the table test.
    EXPECT_EQ(d16.GetPixel(0, 0), UnpackRGB565(0x0841));

    // A colour-keyed 24-bpp source leaves its pure green pixels out.
    CSurface d24, s24;
    MakeSurface(d24, 2, 1, 24, MakeColorRef(9, 9, 9));
    MakeSurface(s24, 2, 1, 24, MakeColorRef(0, 255, 0));
    s24.SetPixel(1, 0, 0xFF0000);
    // No key is set, so pure green is the key that applies here.
    s24.SetColorKeyEnable(true);
    d24.Blt(&s24, 0, 0, RECT{0, 0, 2, 1}, kNoClip, 255);
    EXPECT_EQ(d24.GetPixel(0, 0), 0x090909u);
    EXPECT_EQ(d24.GetPixel(1, 0), 0xFF0000u);
}

TEST(Blend, OverCompositionOntoAlphaDestination) {
    const BlendTables& t = GetBlendTables();
    CSurface dst, src;
    MakeSurface(dst, 2, 1, 32, MakeColorRef(0, 0, 200));
    dst.SetAlphaEnable(true);
    dst.FillAlpha(0);
    dst.SetAlpha(1, 0, 100);
    MakeSurface(src, 2, 1, 32, MakeColorRef(100, 0, 0));
    src.SetAlphaEnable(true);
    src.FillAlpha(60);
    dst.Blt(&src, 0, 0, RECT{0, 0, 2, 1}, kNoClip, 255);
    // Empty destination: copy and take the source alpha.
    EXPECT_EQ(dst.GetPixel(0, 0), 0x640000u);
    EXPECT_EQ(dst.GetAlpha(0, 0), 60);
    // Otherwise b = T8[Ad][255 - a]; weights a*255/(a+b) and b*255/(a+b).
    const int b = t.t8[100][195];
    const int sum = 60 + b;
    EXPECT_EQ(dst.GetAlpha(1, 0), sum);
    const uint32_t red = t.t8[60 * 255 / sum][100];
    const uint32_t blue = t.t8[b * 255 / sum][200];
    EXPECT_EQ(dst.GetPixel(1, 0), red << 16 | blue);
}

TEST(Blend, ClippingAndScaledSizes) {
    CSurface dst, src;
    MakeSurface(dst, 10, 10, 32, 0);
    MakeSurface(src, 4, 4, 32, MakeColorRef(255, 255, 255));
    // Destination point and source move together when clipped.
    EXPECT_TRUE(dst.Blt(&src, -2, 8, RECT{0, 0, 4, 4}, RECT{0, 0, 10, 9}));
    EXPECT_EQ(dst.GetPixel(1, 8), 0xFFFFFFu);
    EXPECT_EQ(dst.GetPixel(2, 8), 0u);
    EXPECT_EQ(dst.GetPixel(1, 9), 0u);
    // A clip with bottom -1 is empty, so nothing is drawn and Blt returns false.
    EXPECT_FALSE(dst.Blt(&src, 0, 0, RECT{0, 0, 4, 4}, RECT{0, 0, 10, -1}));
    // A one-pixel-wide destination with a different source size draws nothing.
    EXPECT_FALSE(dst.StretchBlt(&src, RECT{5, 0, 6, 8}, RECT{0, 0, 4, 4}, kNoClip));
    // Mode 5 with a destination larger than the source is also refused.
    EXPECT_FALSE(dst.BlendBlt(5, &src, RECT{0, 0, 8, 8}, RECT{0, 0, 4, 4}, kNoClip, 255, 1024));
    // Point sampling in 16.16 with the step truncated: 4 -> 7 steps exactly 0.5, so the
    // corners meet; 4 -> 10 steps 21845/65536 and the last pixel samples column 2.
    src.SetPixel(0, 0, 0x000011);
    src.SetPixel(3, 3, 0x000022);
    src.SetPixel(2, 2, 0x000033);
    dst.Fill(0);
    // With a step of 0.5, pixel 5 samples 2.5, column 2 (0x33), and pixel 6 samples exactly column
    // 3 (0x22).
    EXPECT_TRUE(dst.StretchBlt(&src, RECT{0, 0, 7, 7}, RECT{0, 0, 4, 4}, kNoClip));
    EXPECT_EQ(dst.GetPixel(0, 0), 0x11u);
    EXPECT_EQ(dst.GetPixel(6, 6), 0x22u);
    EXPECT_EQ(dst.GetPixel(5, 5), 0x33u);
    EXPECT_TRUE(dst.StretchBlt(&src, RECT{0, 0, 10, 10}, RECT{0, 0, 4, 4}, RECT{0, 0, 10, 10}));
    // 9 * 21845 = 196605, which shifted right by 16 is 2, so the last pixel shows column 2.
    EXPECT_EQ(dst.GetPixel(9, 9), 0x33u);
}

TEST(Blend, BilinearInterpolatesChannels) {
    CSurface dst, src;
    MakeSurface(dst, 3, 2, 32, 0);
    MakeSurface(src, 2, 2, 32, 0);
    src.SetPixel(1, 0, 0x0000FF);
    src.SetPixel(1, 1, 0x0000FF);
    // Going from two columns to three puts the middle pixel halfway between black and blue.
    EXPECT_TRUE(dst.BlendBlt(1, &src, RECT{0, 0, 3, 2}, RECT{0, 0, 2, 2}, kNoClip, 255, 0));
    EXPECT_EQ(dst.GetPixel(0, 0), 0u);
    EXPECT_EQ(dst.GetPixel(1, 0), 0x7Fu);  // 255 x 0x8000 >> 16
    EXPECT_EQ(dst.GetPixel(2, 1), 0xFFu);  // the last column takes the edge pixel
}

// Which of 4 x 4 (or more) destination pixels a mode drew: bit i set for pixel i.
struct ModeCase {
    int mode;
    int param;
    std::vector<int> drawnRows;  // for blinds
};

TEST(Blend, BlindsAndDissolveCells) {
    CSurface dst, src;
    MakeSurface(src, 64, 64, 32, MakeColorRef(255, 255, 255));
    // Clears the destination, blends the whole white source with the given mode and parameter, and
    // reports whether pixel (x, y) was drawn.
    auto drawn = [&](int mode, int p, int32_t x, int32_t y) {
        dst.Fill(0);
        dst.BlendBlt(mode, &src, RECT{0, 0, 64, 64}, RECT{0, 0, 64, 64}, kNoClip, 255, p);
        return dst.GetPixel(x, y) != 0;
    };
    MakeSurface(dst, 64, 64, 32, 0);
    for (int y = 0; y < 64; ++y) {
        EXPECT_TRUE(drawn(5, 1024, 5, y));
        // Mode 5 at half strength draws the first 16 rows of each band of 32; mode 6 does the same
        // in columns.
        EXPECT_EQ(drawn(5, 512, 5, y), (y % 32) < 16) << y;
        EXPECT_EQ(drawn(6, 512, y, 5), (y % 32) < 16) << y;
    }
    struct Cells {
        int mode, p;
        uint16_t mask;  // bit = cell index drawn
    };
    for (const Cells c : {Cells{7, 64, (1 << 2) | (1 << 8)}, Cells{7, 960, 0xFFFF}, Cells{8, 32, 1},
                          Cells{8, 992, 0xFFFF}, Cells{7, 0, 0}, Cells{8, 100, 0x3}}) {
        dst.Fill(0);
        dst.BlendBlt(c.mode, &src, RECT{4, 8, 68, 72}, RECT{0, 0, 64, 64}, kNoClip, 255, c.p);
        for (int cell = 0; cell < 16; ++cell) {
            // Destination point (4, 8) plus these offsets picks one pixel from each of 16
            // neighbouring cells: cell & 3 is the column, cell >> 2 the row.
            const int32_t x = 4 + 8 + (cell & 3), y = 8 + 4 + (cell >> 2);
            EXPECT_EQ(dst.GetPixel(x, y) != 0, ((c.mask >> cell) & 1) != 0)
                << c.mode << " p " << c.p << " cell " << cell;
        }
    }
}

TEST(Blend, MosaicBlocksCentreOnTheDestinationPoint) {
    CSurface dst, src;
    MakeSurface(dst, 200, 120, 32, 0);
    ASSERT_TRUE(src.Create(100, 20, 32));
    for (int32_t x = 0; x < 100; ++x)
        for (int32_t y = 0; y < 20; ++y) src.SetPixel(x, y, COLORVALUE(x + 1));
    // Block size 8: each block takes the source pixel under its first drawn column, which is why
    // pixel 104 shows x 4 (value 5) and 112 shows x 12 (value 13).
    dst.BlendBlt(11, &src, RECT{100, 100, 200, 120}, RECT{0, 0, 100, 20}, kNoClip, 255, 8);
    // Block edges at 96, 104, 112, ...; the first block is cut to the drawn area at 100.
    EXPECT_EQ(dst.GetPixel(100, 100), 1u);
    EXPECT_EQ(dst.GetPixel(103, 100), 1u);
    EXPECT_EQ(dst.GetPixel(104, 100), 5u);
    EXPECT_EQ(dst.GetPixel(111, 103), 5u);
    EXPECT_EQ(dst.GetPixel(112, 110), 13u);
    // Parameter 0 is a plain blit.
    dst.BlendBlt(11, &src, RECT{100, 100, 200, 120}, RECT{0, 0, 100, 20}, kNoClip, 255, 0);
    // A plain blit puts source column 3, value 4, at 103.
    EXPECT_EQ(dst.GetPixel(103, 100), 4u);
    // A colour-keyed source draws nothing.
    dst.Fill(0);
    src.SetColorKeyEnable(true);
    // The same blend with the key on returns false, and the filled destination is left black.
    EXPECT_FALSE(
        dst.BlendBlt(11, &src, RECT{100, 100, 200, 120}, RECT{0, 0, 100, 20}, kNoClip, 255, 8));
}

TEST(Blend, RotationHalfTurnMirrors) {
    CSurface dst, src;
    MakeSurface(dst, 40, 40, 32, 0);
    ASSERT_TRUE(src.Create(8, 6, 32));
    for (int32_t x = 0; x < 8; ++x)
        for (int32_t y = 0; y < 6; ++y) src.SetPixel(x, y, COLORVALUE(0x100 * y + x + 1));
    // p = 0 is the identity inside the bounds.
    dst.BlendBlt(2, &src, RECT{10, 10, 18, 16}, RECT{0, 0, 8, 6}, kNoClip, 255, 0);
    EXPECT_EQ(dst.GetPixel(10, 10), 1u);
    EXPECT_EQ(dst.GetPixel(17, 15), 0x508u);
    // p = 512 is half a turn about (14, 13).
    dst.Fill(0);
    dst.BlendBlt(3, &src, RECT{10, 10, 18, 16}, RECT{0, 0, 8, 6}, kNoClip, 255, 512);
    // Half a turn about (14, 13) sends (17, 15) to (11, 11) and (10, 10) to (18, 16); (10, 10)
    // mirrors (18, 16), which is outside the source, so it stays black.
    EXPECT_EQ(dst.GetPixel(11, 11), 0x508u);
    EXPECT_EQ(dst.GetPixel(18, 16), 1u);
    EXPECT_EQ(dst.GetPixel(10, 10), 0u);
}

TEST(Blend, RuleBlendFollowsTheRamp) {
    CSurface dst, src, rulePic;
    MakeSurface(dst, 4, 1, 32, 0);
    MakeSurface(src, 4, 1, 32, MakeColorRef(255, 255, 255));
    ASSERT_TRUE(rulePic.Create(2, 1, 32));
    rulePic.SetPixel(0, 0, 0x00000A);
    rulePic.SetPixel(1, 0, 0x0000F0);
    CRuleImage& rule = GetSpriteRuleImage();
    ASSERT_TRUE(rule.Build(&rulePic, 3, 1));
    // Softness 0 makes each pixel either fully drawn or left alone, so the checks can compare
    // exact colours.
    rule.SetSoftness(0);
    dst.BlendBlt(4, &src, RECT{0, 0, 4, 1}, RECT{0, 0, 4, 1}, kNoClip, 255, 512);
    EXPECT_EQ(dst.GetPixel(0, 0), 0xFFFFFFu);  // rule 10 < 128: shown
    EXPECT_EQ(dst.GetPixel(1, 0), 0u);         // rule 240: not yet
    EXPECT_EQ(dst.GetPixel(2, 0), 0xFFFFFFu);  // tiled
    EXPECT_EQ(dst.GetPixel(3, 0), 0u);         // outside the 3-pixel rule image
    // The rule image is shared, so it is released and its default softness restored for later
    // tests.
    rule.Release();
    rule.SetSoftness(CRuleImage::kDefaultSoftness);
}

TEST(Blend, ScatterLeavesGapsSmearCovers) {
    CSurface dst, src;
    MakeSurface(dst, 64, 1, 32, 0);
    MakeSurface(src, 64, 1, 32, MakeColorRef(255, 255, 255));
    // Both locks last to the end of the test, so the views and every GetPixel are used while the
    // surfaces are locked.
    CSurfaceLock lockDst(&dst), lockSrc(&src);
    BlendJob job;
    ASSERT_TRUE(MakeSurfaceView(&dst, job.dst));
    ASSERT_TRUE(MakeSurfaceView(&src, job.src));
    job.ctx = MakeBlendContext(&src, job.src, 255);
    // With smear on, every pixel from x 3 onward is covered; the returned rectangle must not be
    // empty.
    EXPECT_FALSE(DrawScatter(job, 0, 0, RECT{0, 0, 64, 1}, kNoClip, 6, true, 99).IsEmpty());
    for (int32_t x = 3; x < 64; ++x) EXPECT_EQ(dst.GetPixel(x, 0), 0xFFFFFFu) << x;
    dst.Fill(0);
    // Without smear the full rectangle is still reported, but at least one pixel is left black.
    EXPECT_EQ(DrawScatter(job, 0, 0, RECT{0, 0, 64, 1}, kNoClip, 6, false, 99),
              (RECT{0, 0, 64, 1}));
    int gaps = 0;
    for (int32_t x = 0; x < 64; ++x) gaps += dst.GetPixel(x, 0) == 0;
    EXPECT_GT(gaps, 0);
}

TEST(Blend, RandomDissolveIsTheSameWhateverTheClip) {
    CSurface whole, halves, src;
    MakeSurface(whole, 40, 30, 32, 0);
    MakeSurface(halves, 40, 30, 32, 0);
    MakeSurface(src, 40, 30, 32, MakeColorRef(255, 255, 255));
    auto dissolve = [&](CSurface& dst, const RECT& clip, int p) {
        CSurfaceLock lockDst(&dst), lockSrc(&src);
        BlendJob job;
        MakeSurfaceView(&dst, job.dst);
        MakeSurfaceView(&src, job.src);
        job.ctx = MakeBlendContext(&src, job.src, 255);
        // Same seed 1234 and destination point (3, 1) on every call, so only the clip differs
        // between calls.
        return DrawRandomDissolve(job, 3, 1, RECT{0, 0, 35, 27}, clip, p, 1234);
    };
    dissolve(whole, kNoClip, 500);
    // These three clips together cover the whole 40 x 30 surface without overlap, so the three
    // calls must match the one unclipped call pixel for pixel.
    dissolve(halves, RECT{0, 0, 17, 13}, 500);
    dissolve(halves, RECT{17, 0, 40, 30}, 500);
    dissolve(halves, RECT{0, 13, 17, 30}, 500);
    int drawn = 0;
    for (int32_t y = 0; y < 30; ++y) {
        for (int32_t x = 0; x < 40; ++x) {
            ASSERT_EQ(whole.GetPixel(x, y), halves.GetPixel(x, y)) << x << "," << y;
            drawn += whole.GetPixel(x, y) != 0;
            // Blocks of 2 x 2 from the destination point (3, 1).
            if (x >= 3 && y >= 1 && x < 38 && y < 28) {
                EXPECT_EQ(whole.GetPixel(x, y),
                          whole.GetPixel(x - ((x - 3) & 1), y - ((y - 1) & 1)));
            }
        }
    }
    // At parameter 500 between a quarter and three quarters of the 945 pixels are drawn: more than
    // 236 and fewer than 708.
    EXPECT_GT(drawn, 35 * 27 / 4);
    EXPECT_LT(drawn, 35 * 27 * 3 / 4);
    // Parameter 1024 must draw every pixel of the 35 x 27 area.
    dissolve(whole, kNoClip, 1024);
    for (int32_t y = 1; y < 28; ++y)
        for (int32_t x = 3; x < 38; ++x) ASSERT_EQ(whole.GetPixel(x, y), 0xFFFFFFu);
}

TEST(Blend, GetBlendBounds) {
    CSurface dst, src;
    MakeSurface(dst, 100, 100, 32, 0);
    MakeSurface(src, 10, 10, 32, 0);
    const RECT r10{0, 0, 10, 10};
    struct Case {
        int mode;
        RECT dstRect, clip;
        int param;
        RECT expect;
    };
    // Plain modes give the destination rectangle cut to the surface (100 wide) and to the clip;
    // modes 2, 10 and 12 return a rectangle grown beyond it; a scaled mode 1 one pixel wide, a
    // scaled mode 5 and an empty clip all give an empty rectangle.
    const Case cases[] = {
        {0, {20, 30, 30, 40}, kNoClip, 0, {20, 30, 30, 40}},
        {0, {95, 30, 105, 40}, kNoClip, 0, {95, 30, 100, 40}},
        {7, {20, 30, 30, 40}, {0, 0, 25, 35}, 0, {20, 30, 25, 35}},
        {2, {20, 30, 30, 40}, kNoClip, 1023, {18, 28, 33, 43}},
        {10, {20, 30, 30, 40}, kNoClip, 4, {18, 28, 31, 41}},
        {12, {20, 30, 30, 40}, kNoClip, 6, {17, 30, 42, 40}},
        {0, {0, 0, 40, 40}, kNoClip, 0, {0, 0, 40, 40}},  // scaled
        {1, {0, 0, 1, 40}, kNoClip, 0, {}},               // scaled, 1 pixel wide
        {5, {0, 0, 40, 40}, kNoClip, 0, {}},              // scaled, other mode
        {0, {20, 30, 30, 40}, {0, 0, 10, -1}, 0, {}},     // negative clip bottom
    };
    for (const Case& c : cases) {
        EXPECT_EQ(dst.GetBlendBounds(c.mode, &src, c.dstRect, r10, c.clip, 255, c.param), c.expect)
            << c.mode;
    }
}

}  // namespace
