/*
 * Tests Transition, which mixes two same-size sources into a region of a destination by transition
 * kind and a progress value, and CSurfaceTransition, which drives such a mix over frames onto a
 * target surface. Scene fills a green destination and red and blue sources, runs one kind at one
 * progress, and counts every destination pixel that differs from an expected function. The kinds
 * covered are crossfade (including SIMD rows against scalar and blit paths), random dissolve,
 * flash, patterned dissolves, blinds, cascade wipes, zoom, mosaics and rule images. Bad kinds and
 * bad arguments must return false and leave the destination alone.
 */
#include "graphics/transition.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "graphics/blend_tables.h"
#include "graphics/cpu_features.h"
#include "graphics/mersenne_twister.h"
#include "graphics/rule_image.h"
#include "graphics/transition_crossfade.h"
#include "graphics/transition_surface.h"
#include "platform/virtual_clock.h"
#include "unit/app/host_fixture.h"
#include "unit/test_seed.h"

namespace {

// Colour references and the colour values the surfaces then hold.
constexpr COLORREF kFirstRef = 0x0000FF;   // red
constexpr COLORREF kSecondRef = 0xFF0000;  // blue
// A COLORREF's red and blue bytes trade places once stored, so red 0x0000FF reads back as
// 0xFF0000.
constexpr COLORVALUE kFirst = 0xFF0000, kSecond = 0x0000FF;

struct Picture {
    CSurface surface;
    // Each picture is a solid surface at the given depth, 32 bits unless asked otherwise.
    Picture(int32_t w, int32_t h, COLORREF color, int bpp = 32) {
        surface.SetAutoRestore(false);
        EXPECT_TRUE(surface.Create(w, h, bpp));
        surface.Fill(color);
    }
};

// The destination and two solid sources of the same size.
struct Scene {
    Picture dst, first, second;
    int32_t w, h;
    Scene(int32_t width, int32_t height)
        : dst(width, height, 0x00FF00),
          first(width, height, kFirstRef),
          second(width, height, kSecondRef),
          w(width),
          h(height) {}
    // The region starts at `at` and shrinks by the same amount so that it ends at the scene's
    // edge. The clip is the whole scene.
    bool Run(int kind, int p, POINT at = {0, 0}) {
        return Transition(dst.surface, kind, &first.surface, &second.surface, at.x, at.y, 0, 0, 0,
                          0, w - at.x, h - at.y, RECT{0, 0, w, h}, p);
    }
    COLORVALUE At(int32_t x, int32_t y) { return dst.surface.GetPixel(x, y); }
    // Checks every pixel of the destination against expect(x, y).
    int Mismatches(const std::function<COLORVALUE(int32_t, int32_t)>& expect) {
        int count = 0;
        for (int32_t y = 0; y < h; ++y)
            for (int32_t x = 0; x < w; ++x) count += At(x, y) != expect(x, y);
        return count;
    }
};

TEST(Transition, CrossfadeEnds) {
    // From 1020 upward, even past 1024, the destination is exactly the second source.
    for (int p : {1020, 1024, 2000}) {
        Scene s(8, 8);
        EXPECT_TRUE(s.Run(kTransitionCrossfade, p));
        EXPECT_EQ(s.Mismatches([](int32_t, int32_t) { return kSecond; }), 0) << p;
    }
    Scene s(8, 8);
    // A negative progress leaves exactly the first source.
    s.Run(kTransitionCrossfade, -5);
    EXPECT_EQ(s.Mismatches([](int32_t, int32_t) { return kFirst; }), 0);
    s.Run(kTransitionCrossfade, 512);  // alpha 128: T8[128][255] blue, T8[127][255] red
    const auto& t8 = GetBlendTables().t8;
    // Red, the high byte, takes t8[127][255] and blue, the low byte, takes t8[128][255].
    EXPECT_EQ(s.At(3, 3), COLORVALUE(t8[127][255]) << 16 | t8[128][255]);
}

// Opaque whole-surface sources take the one-pass rows; a source with a colour key (found in
// no pixel) takes the two blits. Both give the same picture at every depth and level.
TEST(Transition, CrossfadeRowsMatchTheBlits) {
    // The CPU level is global, so it is saved here and put back at the end for the tests that
    // follow.
    const CpuLevel before = GetCpuLevel();
    // The pictures come from seed + depth.
    test_seed::ForEachSeed(0, 1, [&](uint32_t seed) {
        for (int bpp : {16, 32}) {
            Picture first(37, 11, 0, bpp), second(37, 11, 0, bpp);
            // Adding the depth gives the 16-bit and 32-bit runs different pictures from the same
            // seed.
            CMersenneTwister r{seed + uint32_t(bpp)};
            for (CSurface* s : {&first.surface, &second.surface}) {
                // The mask keeps every channel below 0x80, so no pixel can equal the 0xFFFFFF key
                // set below.
                for (int32_t y = 0; y < 11; ++y)
                    for (int32_t x = 0; x < 37; ++x) s->SetPixel(x, y, r.Next() & 0x7F7F7F);
            }
            // Every fourth pixel of row 3 is copied from the first picture, so the mix also meets
            // equal pixels.
            for (int32_t x = 0; x < 37; x += 4)
                second.surface.SetPixel(x, 3, first.surface.GetPixel(x, 3));
            second.surface.SetColorKey(0xFFFFFF);
            for (int p : {4, 300, 512, 1019}) {
                for (CpuLevel level : {CpuLevel::Scalar, CpuLevel::Sse2, CpuLevel::Avx2}) {
                    SetCpuLevel(level);
                    // The 40 x 14 destination is larger than the 37 x 11 sources placed at x 2,
                    // and the clip drops rows 0 and 13. The comparison therefore also covers green
                    // pixels that neither path may touch.
                    Picture rows(40, 14, 0x00FF00, bpp), blits(40, 14, 0x00FF00, bpp);
                    const RECT clip{0, 1, 40, 13};
                    for (auto [dst, keyed] : {std::pair{&rows, false}, std::pair{&blits, true}}) {
                        // Turning the key off takes the one-pass rows, and turning it on takes the
                        // blits.
                        second.surface.SetColorKeyEnable(keyed);
                        EXPECT_TRUE(Transition(dst->surface, kTransitionCrossfade, &first.surface,
                                               &second.surface, 2, 0, 0, 0, 0, 0, 37, 11, clip, p));
                    }
                    for (int32_t y = 0; y < 14; ++y)
                        for (int32_t x = 0; x < 40; ++x)
                            ASSERT_EQ(rows.surface.GetPixel(x, y), blits.surface.GetPixel(x, y))
                                << bpp << " bpp, p " << p << ", " << CpuLevelName(level) << " at "
                                << x << "," << y;
                }
            }
        }
    });
    SetCpuLevel(before);
}

// The AVX2 row against the scalar row for every alpha, over every byte value in both sources
// and some equal pixels.
TEST(Transition, CrossfadeRowIsExact) {
    if (GetCpuMaxLevel() < CpuLevel::Avx2) GTEST_SKIP() << "no AVX2";
    // SelectCrossfadeRowAvx2 must return a row function here, because AVX2 is present.
    const CrossfadeRowFn row = SelectCrossfadeRowAvx2(3);
    ASSERT_NE(row, nullptr);
    // 259 pixels is not a multiple of the eight 32-bit pixels an AVX2 register holds, so the row's
    // tail is exercised as well.
    constexpr int32_t kCount = 259;
    std::vector<uint8_t> first(kCount * 4), second(kCount * 4);
    for (size_t i = 0; i < first.size(); ++i) {
        // Steps of 7 and 13 are odd, so over these 1036 bytes each source takes every byte value.
        first[i] = uint8_t(i * 7);
        second[i] = uint8_t(i * 13 + 5);
    }
    // Every 36 bytes, that is every ninth pixel, the second source repeats the first.
    for (size_t i = 0; i < first.size(); i += 36) std::copy_n(&first[i], 4, &second[i]);
    // Only alphas 1 to 254 are compared. The ends 0 and 255 are left out.
    for (int alpha = 1; alpha < 255; ++alpha) {
        std::vector<uint8_t> expect(first.size()), actual(first.size());
        ScalarCrossfadeRow(expect.data(), first.data(), second.data(), alpha, kCount);
        row(actual.data(), first.data(), second.data(), alpha, kCount);
        ASSERT_EQ(actual, expect) << "alpha " << alpha;
    }
}

// The random dissolve shows the first source alone at progress 0 and the second at 1023.
TEST(Transition, RandomDissolveEnds) {
    platform::VirtualClock clock;
    // A virtual clock is installed for the run and removed at the end of the test.
    platform::SetClock(&clock);
    Scene s(64, 64);
    // Kind 17 at progress 0 shows the first source alone.
    s.Run(17, 0);
    EXPECT_EQ(s.Mismatches([](int32_t, int32_t) { return kFirst; }), 0);
    s.Run(17, 1023);
    EXPECT_EQ(s.Mismatches([](int32_t, int32_t) { return kSecond; }), 0);
    platform::SetClock(nullptr);
}

TEST(Transition, FlashNothingAndBadArguments) {
    Scene s(8, 8);
    // At progress 0 the flash already fills the destination with white.
    EXPECT_TRUE(s.Run(kTransitionFlash, 0));
    EXPECT_EQ(s.At(7, 7), 0xFFFFFFu);
    // Kinds 0, 35 and -2 are refused, and the zeroed destination stays untouched.
    for (int kind : {0, 35, -2}) {
        s.dst.surface.Fill(0);
        EXPECT_FALSE(s.Run(kind, 512)) << kind;
        EXPECT_EQ(s.At(0, 0), 0u);
    }
    Picture other(8, 8, kSecondRef, 16);
    // A 16-bit second source beside 32-bit surfaces is refused.
    EXPECT_FALSE(Transition(s.dst.surface, 1, &s.first.surface, &other.surface, 0, 0, 0, 0, 0, 0, 8,
                            8, RECT{0, 0, 8, 8}, 1024));
    EXPECT_FALSE(Transition(s.dst.surface, 1, &s.first.surface, nullptr, 0, 0, 0, 0, 0, 0, 8, 8,
                            RECT{0, 0, 8, 8}, 1024));
    // A clip whose bottom is above its top is refused.
    EXPECT_FALSE(Transition(s.dst.surface, 1, &s.first.surface, &s.second.surface, 0, 0, 0, 0, 0, 0,
                            8, 8, RECT{0, 0, 8, -1}, 1024));
    // A width of 0 is refused. None of these four calls draws anything.
    EXPECT_FALSE(Transition(s.dst.surface, 1, &s.first.surface, &s.second.surface, 0, 0, 0, 0, 0, 0,
                            0, 8, RECT{0, 0, 8, 8}, 1024));
    EXPECT_EQ(s.At(0, 0), 0u);
}

TEST(Transition, DissolvesAndBlinds) {
    struct Case {
        int kind, p;
        POINT at;
        std::function<bool(int32_t, int32_t)> second;  // offset from D -> shows the second source
    } cases[] = {
        {15,
         64,
         {1, 2},
         [](int32_t x, int32_t y) {
             // Kind 15 at 64 shows the second source at (2, 0) and (0, 2) of each 4 x 4 block, and
             // at 960 everywhere. Kind 16 at 32 shows it at (0, 0) of each block. Kind 3 at 512
             // shows the top 16 rows of each 32-row band, and kind 4 at 256 the left 8 columns of
             // each 32-column band.
             return (x % 4 == 2 && y % 4 == 0) || (x % 4 == 0 && y % 4 == 2);
         }},
        {15, 960, {1, 2}, [](int32_t, int32_t) { return true; }},
        {16, 32, {3, 1}, [](int32_t x, int32_t y) { return x % 4 == 0 && y % 4 == 0; }},
        {3, 512, {0, 5}, [](int32_t, int32_t y) { return y % 32 < 16; }},
        {4, 256, {0, 0}, [](int32_t x, int32_t) { return x % 32 < 8; }},
    };
    for (const Case& c : cases) {
        Scene s(72, 72);
        EXPECT_TRUE(s.Run(c.kind, c.p, c.at));
        EXPECT_EQ(s.Mismatches([&](int32_t x, int32_t y) {
            // Pixels left of or above `at` lie outside the region and keep the green background.
            if (x < c.at.x || y < c.at.y) return COLORVALUE(0x00FF00);
            return c.second(x - c.at.x, y - c.at.y) ? kSecond : kFirst;
        }),
                  0)
            << "kind " << c.kind << " p " << c.p;
    }
}

TEST(Transition, CascadeWipes) {
    // 64 lines: bands of 4; at p = 512 the first 8 bands are full and the ninth has 2 lines.
    const auto shown = [](int32_t line) { return line < 34; };
    // Kinds 5 and 6 wipe along y from the top and from the bottom, and kinds 7 and 8 along x from
    // the left and from the right. 34 lines is 8 full bands of 4 plus 2 lines.
    struct Case {
        int kind;
        std::function<bool(int32_t, int32_t)> second;
    } cases[] = {
        {5, [&](int32_t, int32_t y) { return shown(y); }},
        {6, [&](int32_t, int32_t y) { return shown(63 - y); }},
        {7, [&](int32_t x, int32_t) { return shown(x); }},
        {8, [&](int32_t x, int32_t) { return shown(63 - x); }},
    };
    for (const Case& c : cases) {
        Scene s(64, 64);
        EXPECT_TRUE(s.Run(c.kind, 512));
        EXPECT_EQ(
            s.Mismatches([&](int32_t x, int32_t y) { return c.second(x, y) ? kSecond : kFirst; }),
            0)
            << c.kind;
        // At 1024 every kind shows the second source everywhere.
        s.Run(c.kind, 1024);
        EXPECT_EQ(s.Mismatches([](int32_t, int32_t) { return kSecond; }), 0) << c.kind;
    }
}

TEST(Transition, ZoomInAtHalfway) {
    Scene s(640, 480);
    EXPECT_TRUE(s.Run(23, 512));
    // Kind 23 at 512 shows the second source in a centred 480 x 360 rect, three quarters of each
    // side, with margins of 80 and 60.
    const RECT inner{80, 60, 560, 420};
    EXPECT_EQ(
        s.Mismatches([&](int32_t x, int32_t y) { return inner.Contains(x, y) ? kSecond : kFirst; }),
        0);
}

// Mosaics: a gradient shows whether blocks are uniform.
TEST(Transition, MosaicKinds) {
    Scene s(96, 96);
    // The first source holds x in red and y in blue, and the second holds x in green and y in
    // blue, so each pixel shows where it was sampled.
    for (ISurface* source :
         {static_cast<ISurface*>(&s.first.surface), static_cast<ISurface*>(&s.second.surface)}) {
        for (int32_t y = 0; y < 96; ++y)
            for (int32_t x = 0; x < 96; ++x)
                source->SetPixel(
                    x, y,
                    source == &s.first.surface ? COLORVALUE(x << 16 | y) : COLORVALUE(x << 8 | y));
    }
    // The block containing (x, y): blocks of b on a grid through D - b / 2.
    const auto blockOf = [](int32_t v, int32_t b) { return ((v + b / 2) / b) * b - b / 2; };
    // Each pixel should show its block's origin, clamped to 0. With b 32, x 40 gives (56 / 32) *
    // 32 - 16 = 16, and x 10 gives -16, which clamps to 0.
    const auto mosaic = [&](int32_t b, bool second) {
        return s.Mismatches([&](int32_t x, int32_t y) {
            const int32_t bx = std::max(blockOf(x, b), 0), by = std::max(blockOf(y, b), 0);
            return second ? COLORVALUE(bx << 8 | by) : COLORVALUE(bx << 16 | by);
        });
    };
    // Kind 21 uses 32-pixel blocks of the first source at 256 and of the second at 768, and gives
    // the exact second source at 1023.
    s.Run(21, 256);
    EXPECT_EQ(mosaic(32, false), 0);
    s.Run(21, 768);
    EXPECT_EQ(mosaic(32, true), 0);
    s.Run(21, 1023);
    EXPECT_EQ(s.Mismatches([](int32_t x, int32_t y) { return COLORVALUE(x << 8 | y); }), 0);
    s.Run(22, 300);  // the second picture is still invisible
    // Kind 22 at 300 uses blocks of 300 >> 3 = 37 pixels.
    EXPECT_EQ(mosaic(300 >> 3, false), 0);
}

TEST(Transition, RuleImage) {
    Scene s(16, 8);
    EXPECT_FALSE(s.Run(kTransitionRule, 512));  // no rule image loaded
    Picture rule(8, 8, 0);
    // Columns 4 to 7 become 0x808080, and columns 0 to 3 stay 0.
    rule.surface.Fill(0x808080, 4, 0, 8, 8);  // dark left half, bright right half
    CRuleImage& image = GetTransitionRuleImage();
    ASSERT_TRUE(image.Build(&rule.surface));
    // Softness 0 is used so that every pixel comes out as either one source or the other, with no
    // mix.
    image.SetSoftness(0);
    s.dst.surface.Fill(0x00FF00);
    EXPECT_TRUE(s.Run(kTransitionRule, 512));
    // Dark rule bytes turn first, only inside the rule image's 8 x 8.
    EXPECT_EQ(s.Mismatches([](int32_t x, int32_t) {
        // Columns 8 to 15 lie outside the 8 x 8 rule image and stay green.
        return x < 4 ? kSecond : x < 8 ? kFirst : COLORVALUE(0x00FF00);
    }),
              0);
    s.Run(kTransitionRule, 1024);
    EXPECT_EQ(s.At(6, 3), kSecond);
    // The rule image is shared through GetTransitionRuleImage. Releasing it and restoring the
    // default softness keeps this state out of later tests.
    image.Release();
    image.SetSoftness(CRuleImage::kDefaultSoftness);
}

// The copies are made at the desktop depth (32 bits) of the headless host.
class SurfaceTransition : public HostFixture {};

TEST_F(SurfaceTransition, CrossfadeOverTwentyFrames) {
    Picture target(8, 8, kFirstRef);
    CSurfaceTransition transition;
    transition.SetTarget(&target.surface);
    EXPECT_EQ(transition.GetDrawTarget(), &target.surface);
    transition.Start(1, 20);
    ASSERT_TRUE(transition.IsActive());
    EXPECT_TRUE(transition.IsReady());
    // The scene draws the new picture into the after copy; the target only shows the mix.
    CSurface* draw = transition.GetDrawTarget();
    // While the transition is active, the scene draws into a separate copy instead of the target.
    ASSERT_NE(draw, &target.surface);
    draw->Fill(kSecondRef);
    std::vector<int32_t> values;
    for (int frame = 0; frame < 3; ++frame) {
        values.push_back(transition.GetTween().GetValue());
        transition.Update();
        transition.Step();
    }
    // 1024 over 20 steps is truncated at each step: 51.2 becomes 51 and 102.4 becomes 102.
    EXPECT_EQ(values, (std::vector<int32_t>{0, 51, 102}));
    const auto& t8 = GetBlendTables().t8;
    // After three steps the pixel is blue at t8[25][255] and red at t8[230][255].
    EXPECT_EQ(target.surface.GetPixel(0, 0), COLORVALUE(t8[255 - 25][255]) << 16 | t8[25][255]);
    while (transition.IsActive()) {
        transition.Update();
        transition.Step();
    }
    EXPECT_EQ(target.surface.GetPixel(0, 0), kSecond);
    EXPECT_FALSE(transition.IsReady());
    // Once finished, the target holds the new picture, the transition is no longer ready, and
    // drawing goes straight to the target again.
    EXPECT_EQ(transition.GetDrawTarget(), &target.surface);
}

TEST_F(SurfaceTransition, WithoutTargetNothingStarts) {
    CSurfaceTransition transition;
    // Without a target, Start does nothing.
    transition.Start(1, 10);
    EXPECT_FALSE(transition.IsActive());
    Picture target(4, 4, kFirstRef);
    transition.SetTarget(&target.surface);
    transition.Start(0, 10);  // kind 0: one step, then the after copy is put back
    transition.GetDrawTarget()->Fill(kSecondRef);
    transition.Step();
    transition.Update();
    EXPECT_FALSE(transition.IsActive());
    EXPECT_EQ(target.surface.GetPixel(1, 1), kSecond);
}

TEST_F(SurfaceTransition, CopiesFollowTheTargetDepth) {
    Picture target(4, 4, kFirstRef, 16);  // not the desktop's 32 bits
    CSurfaceTransition transition;
    transition.SetTarget(&target.surface);
    transition.Start(1, 2);
    // The copies take the target's 16 bits, not the desktop's depth.
    EXPECT_EQ(transition.GetDrawTarget()->GetBpp(), 16);
    transition.GetDrawTarget()->Fill(kSecondRef);
    transition.Finish();
    EXPECT_EQ(target.surface.GetPixel(1, 1), 0x0000F8u);  // blue through 565
}

}  // namespace
