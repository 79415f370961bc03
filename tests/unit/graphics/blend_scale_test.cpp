// The scaled copies against a direct reading of their definition, per pixel, on random
// pictures: both the row-at-a-time path (opaque sources) and the per-pixel path.
#include <gtest/gtest.h>

#include "graphics/cpu_features.h"
#include "graphics/mersenne_twister.h"
#include "graphics/surface.h"
#include "graphics/surface_lock.h"
#include "unit/test_seed.h"

namespace {

// Blends each of the three 8-bit channels of a and b by the 16.16 fraction f as x + ((y - x) * f
// >> 16). With x = 0x10, y = 0x30 and f = 0x8000 the channel becomes 0x10 + 0x10 = 0x20. The
// 64-bit product keeps 255 times 65535 from overflowing.
COLORVALUE Lerp(COLORVALUE a, COLORVALUE b, int64_t f) {
    COLORVALUE out = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        const int64_t x = (a >> shift) & 0xFF, y = (b >> shift) & 0xFF;
        out |= COLORVALUE(x + (((y - x) * f) >> 16)) << shift;
    }
    return out;
}

// The same seed gives the same picture, which the second test relies on so that both of its
// destinations start alike.
void RandomPicture(CSurface& s, int32_t w, int32_t h, int bpp, uint32_t seed) {
    ASSERT_TRUE(s.Create(w, h, bpp));
    CMersenneTwister r(seed);
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) s.SetPixel(x, y, r.Next() & 0xFFFFFF);
}

TEST(BlendScale, MatchesTheDefinitionAtEveryDepthAndLevel) {
    // The CPU level is switched on each pass, so the level in force beforehand is put back at the
    // end.
    const CpuLevel before = GetCpuLevel();
    const RECT srcRect{2, 1, 38, 27};
    const RECT dstRect{-3, 2, 61, 50};
    const RECT clip{0, 0, 50, 45};
    // Steps in 16.16 fixed point that carry the first and last destination pixels toward the first
    // and last source pixels. Here 35 / 63 times 65536 gives 36408, and 25 / 47 times 65536 gives
    // 34859.
    const int64_t stepX =
        int64_t(double(srcRect.Width() - 1) / double(dstRect.Width() - 1) * 65536.0);
    const int64_t stepY =
        int64_t(double(srcRect.Height() - 1) / double(dstRect.Height() - 1) * 65536.0);
    // The pictures come from seed + depth.
    test_seed::ForEachSeed(0, 1, [&](uint32_t seed) {
        for (int bpp : {15, 16, 24, 32}) {
            CSurface src;
            RandomPicture(src, 40, 30, bpp, seed + uint32_t(bpp));
            for (int mode : {0, 1}) {
                // Every level up to the highest the machine reports is compared with the same
                // definition.
                for (int level = 0; level <= int(GetCpuMaxLevel()); ++level) {
                    SetCpuLevel(CpuLevel(level));
                    CSurface dst;
                    ASSERT_TRUE(dst.Create(55, 48, bpp));
                    dst.Fill(MakeColorRef(1, 2, 3));
                    // Read back rather than assumed, because the fill colour is stored at the
                    // surface depth.
                    const COLORVALUE background = dst.GetPixel(0, 0);
                    ASSERT_TRUE(dst.BlendBlt(mode, &src, dstRect, srcRect, clip, 256, 0));
                    for (int32_t y = 0; y < 48; ++y) {
                        for (int32_t x = 0; x < 55; ++x) {
                            COLORVALUE expect = background;
                            // The clip's right and bottom are smaller than both the destination
                            // rectangle and the surface, so they decide the far edges. The near
                            // edges come from x and y starting at 0 and from dstRect.left and top.
                            if (x < clip.right && y < clip.bottom && x >= dstRect.left &&
                                y >= dstRect.top) {
                                // At x = 0 the offset is 3, so fx = 3 times 36408 = 109224. That
                                // gives source column 2 + 1 = 3 with fraction 109224 & 0xFFFF =
                                // 43688.
                                const int64_t fx = (x - dstRect.left) * stepX,
                                              fy = (y - dstRect.top) * stepY;
                                const int32_t sx = srcRect.left + int32_t(fx >> 16),
                                              sy = srcRect.top + int32_t(fy >> 16);
                                if (mode == 0) {
                                    // Mode 0 takes the nearest source pixel, which is already
                                    // stored at this depth.
                                    expect = src.GetPixel(sx, sy);
                                } else {
                                    // The neighbour is clamped to the last column and row of
                                    // srcRect, so edge pixels blend with themselves.
                                    const int32_t sx1 = sx < srcRect.right - 1 ? sx + 1 : sx;
                                    const int32_t sy1 = sy < srcRect.bottom - 1 ? sy + 1 : sy;
                                    const COLORVALUE upper = Lerp(
                                        src.GetPixel(sx, sy), src.GetPixel(sx1, sy), fx & 0xFFFF);
                                    const COLORVALUE lower = Lerp(
                                        src.GetPixel(sx, sy1), src.GetPixel(sx1, sy1), fx & 0xFFFF);
                                    expect = Lerp(upper, lower, fy & 0xFFFF);
                                    // Repacked at the surface depth.
                                    CSurface one;
                                    // Writing into a 1 by 1 surface of the same depth and reading
                                    // it back gives what a pixel of this depth would hold.
                                    ASSERT_TRUE(one.Create(1, 1, bpp));
                                    one.SetPixel(0, 0, expect);
                                    expect = one.GetPixel(0, 0);
                                }
                            }
                            ASSERT_EQ(dst.GetPixel(x, y), expect)
                                << "bpp " << bpp << " mode " << mode << " level " << level << " at "
                                << x << "," << y;
                        }
                    }
                }
            }
        }
    });
    SetCpuLevel(before);
}

// Opaque sources go through the row-at-a-time paths; a colour-keyed source whose key never
// occurs draws the same pixels through the per-pixel paths.
TEST(BlendScale, RowPathsMatchPerPixelPaths) {
    // Op pairs a mode with a destination rectangle and a parameter. Modes 0 and 1 stretch the 36
    // by 26 source rectangle to 74 by 48, while modes 2 and 3 draw it at its own size with a
    // parameter.
    struct Op {
        int mode;
        RECT dstRect;
        int param;
    };
    const Op ops[] = {{0, {-4, 3, 70, 51}, 0},
                      {1, {-4, 3, 70, 51}, 0},
                      {2, {10, 8, 46, 34}, 300},
                      {3, {10, 8, 46, 34}, 777}};
    test_seed::ForEachSeed(0, 1, [&](uint32_t seed) {
        for (int bpp : {15, 16, 24, 32}) {
            CSurface src;
            RandomPicture(src, 40, 30, bpp, seed + 77u + uint32_t(bpp));
            src.SetColorKey(
                MakeColorRef(1, 2, 3));  // 0x030201 never drawn: RandomPicture avoids it below
            // The mask drops the low three bits of each channel, so colours close to the key are
            // also replaced by white.
            for (int32_t y = 0; y < 30; ++y)
                for (int32_t x = 0; x < 40; ++x)
                    if ((src.GetPixel(x, y) & 0xF8F8F8) == (src.GetColorKey() & 0xF8F8F8))
                        src.SetPixel(x, y, 0xFFFFFF);
            for (const Op& op : ops) {
                for (int opacity : {256, 100}) {
                    CSurface rows, pixels;
                    // Both destinations use the same seed, so they start identical and any
                    // difference comes from the path taken.
                    RandomPicture(rows, 64, 48, bpp, seed + 5);
                    RandomPicture(pixels, 64, 48, bpp, seed + 5);
                    // Turning the key off here and on below is the only difference between the two
                    // draws.
                    src.SetColorKeyEnable(false);
                    rows.BlendBlt(op.mode, &src, op.dstRect, RECT{2, 1, 38, 27}, RECT{0, 0, 60, 44},
                                  opacity, op.param);
                    src.SetColorKeyEnable(true);
                    pixels.BlendBlt(op.mode, &src, op.dstRect, RECT{2, 1, 38, 27},
                                    RECT{0, 0, 60, 44}, opacity, op.param);
                    for (int32_t y = 0; y < 48; ++y)
                        for (int32_t x = 0; x < 64; ++x)
                            ASSERT_EQ(rows.GetPixel(x, y), pixels.GetPixel(x, y))
                                << "bpp " << bpp << " mode " << op.mode << " opacity " << opacity
                                << " at " << x << "," << y;
                }
            }
        }
    });
}

}  // namespace
