/*
 * Checks CRuleImage, an 8-bit map taken from the lowest colour byte (blue) of a picture, and the
 * static BuildRamp, which turns a progress value, a softness and an optional offset into a
 * 256-entry table of weights. Build tiles the picture to a requested size or keeps its own size
 * when given 0; Release empties the map, and building from an uncreated surface or loading a
 * missing file fails.
 */
#include "graphics/rule_image.h"

#include <gtest/gtest.h>

#include "graphics/surface.h"

namespace {

TEST(RuleImage, BuildTilesAndReadsTheLowByte) {
    CSurface picture;
    ASSERT_TRUE(picture.Create(2, 2, 24));
    picture.SetPixel(0, 0, 0x000010);
    picture.SetPixel(1, 0, 0x000020);
    picture.SetPixel(0, 1, 0x000030);
    picture.SetPixel(1, 1, 0xFFFF40);  // only blue counts
    CRuleImage rule;
    // The 2 x 2 picture is tiled to 4 x 4: rule (x, y) is the picture's (x % 2, y % 2), so (3, 2)
    // reads (1, 0), 0x20. One byte per pixel makes the pitch equal to the width, 4.
    ASSERT_TRUE(rule.Build(&picture, 4, 4));
    int32_t w = 0, h = 0;
    rule.GetSize(w, h);
    EXPECT_EQ(w, 4);
    EXPECT_EQ(h, 4);
    EXPECT_EQ(rule.GetPitch(), 4);
    const uint8_t expect[4] = {0x10, 0x20, 0x30, 0x40};
    for (int32_t y = 0; y < 4; ++y)
        for (int32_t x = 0; x < 4; ++x)
            EXPECT_EQ(rule.GetRule(x, y), expect[(y % 2) * 2 + x % 2]) << x << "," << y;

    // A 16-bit picture whose low byte is 0x1F gives 0xF8; size 0 means the picture's own.
    CSurface low;
    ASSERT_TRUE(low.Create(3, 1, 16));
    // At 16 bits blue keeps only its top 5 bits, 0x1F, which reads back as 0xF8.
    low.SetPixel(0, 0, 0x0000FF);
    ASSERT_TRUE(rule.Build(&low));
    rule.GetSize(w, h);
    EXPECT_EQ(w, 3);
    EXPECT_EQ(rule.GetRule(0, 0), 0xF8);

    rule.Release();
    EXPECT_EQ(rule.GetBits(), nullptr);
    rule.GetSize(w, h);
    EXPECT_EQ(w, 0);
    CSurface none;
    EXPECT_FALSE(rule.Build(&none));
    EXPECT_FALSE(rule.Load("no/such/rule.bmp"));
}

TEST(RuleImage, RampAndSoftness) {
    uint8_t ramp[256];
    // Softness 0 gives a hard step at the progress's midpoint: map values below 128 get 255, the
    // rest 0.
    CRuleImage::BuildRamp(512, 0, ramp);
    for (int v = 0; v < 256; ++v) EXPECT_EQ(ramp[v], v < 128 ? 255 : 0) << v;
    // Progress 0 gives all 0 and 1024 all 255 whatever the softness.
    for (int g : {0, 10, 255}) {
        CRuleImage::BuildRamp(0, g, ramp);
        for (int v = 0; v < 256; ++v) EXPECT_EQ(ramp[v], 0);
        CRuleImage::BuildRamp(1024, g, ramp);
        for (int v = 0; v < 256; ++v) EXPECT_EQ(ramp[v], 255);
    }
    // Softness 255 at half way: a soft band across the grey range.
    CRuleImage::BuildRamp(512, 255, ramp);
    EXPECT_EQ(ramp[0], 255);
    // (65280 - 51200) / 256 = 55 for map value 200.
    EXPECT_EQ(ramp[200], (65280 - 256 * 200) / 256);
    EXPECT_EQ(ramp[255], 0);
    // The blend-mode offset is added before clamping.
    CRuleImage::BuildRamp(512, 0, ramp, -200);
    EXPECT_EQ(ramp[0], 255 - 0);  // (32768 / 1) - 200 still clamps to 255
    CRuleImage::BuildRamp(512, 255, ramp, -200);
    EXPECT_EQ(ramp[0], 55);

    CRuleImage rule;
    // Softness starts at 255, and SetSoftness clamps into 0..255.
    EXPECT_EQ(rule.GetSoftness(), 255);
    rule.SetSoftness(300);
    EXPECT_EQ(rule.GetSoftness(), 255);
    rule.SetSoftness(-4);
    EXPECT_EQ(rule.GetSoftness(), 0);
}

}  // namespace
