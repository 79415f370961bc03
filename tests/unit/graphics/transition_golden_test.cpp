// Every transition kind at a few progress values, at 16 and 32 bits per pixel, compared with
// the pictures checked by eye (CRC of the destination's pixels) at every processor level.
// With KORVANE_SCREENSHOT_DIR set, every picture is also written there as a PNG file.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "graphics/cpu_features.h"
#include "graphics/mersenne_twister.h"
#include "graphics/rule_image.h"
#include "graphics/surface.h"
#include "graphics/surface_lock.h"
#include "graphics/transition.h"
#include "platform/headless/png_writer.h"
#include "platform/virtual_clock.h"

namespace {

// Table row k holds kind k + kFirstKind, so row 0 is kind -1 and row 35 is kind 34.
constexpr int kFirstKind = -1;
constexpr int kKinds = 36;  // -1..34
// 0 and 1024 are the two ends and the middle values catch partial states; in both tables each
// row's 1023 and 1024 columns hold the same CRC.
constexpr int kProgress[] = {0, 256, 512, 768, 1023, 1024};
constexpr int kProgressCount = int(std::size(kProgress));

// The area (320 x 240) lies inside a larger destination and is cut by a clip rectangle that
// leaves a margin for the kinds drawn past the area.
constexpr int32_t kDstW = 336, kDstH = 256;
constexpr int32_t kW = 320, kH = 240;
constexpr int32_t kDx = 8, kDy = 8;
const RECT kClip{4, 4, 332, 252};

// First: colour gradients over a checker board. Second: rings around the centre, with noise
// so that neighbouring pixels differ. Both are a little larger than the area.
constexpr int32_t kFirstW = kW + 12, kFirstH = kH + 12;
// The first picture is 332 x 252 and the second 328 x 248; the extra 12 and 8 pixels are the
// values Draw passes to Transition after the area position.
constexpr int32_t kSecondW = kW + 8, kSecondH = kH + 8;
COLORVALUE FirstPixel(int32_t x, int32_t y, CMersenneTwister&) {
    // Blue alternates between 200 and 40 on 16-pixel squares; red follows x and green follows y in
    // the return below. The generator is unused here.
    const COLORVALUE checker = ((x / 16 + y / 16) & 1) ? 200 : 40;
    return COLORVALUE(x * 255 / kFirstW) << 16 | COLORVALUE(y * 255 / kFirstH) << 8 | checker;
}
COLORVALUE SecondPixel(int32_t x, int32_t y, CMersenneTwister& noise) {
    const int32_t cx = x - kSecondW / 2, cy = y - kSecondH / 2;
    // The squared distance from the centre divided by 24, wrapped to 0..255, gives repeating rings
    // in the blue byte.
    const COLORVALUE ring = COLORVALUE((cx * cx + cy * cy) / 24) & 0xFF;
    // Red holds 6 bits of noise, and green falls from 255 towards 0 across the width.
    return COLORVALUE(noise.Next() & 0x3F) << 16 | COLORVALUE(255 - x * 255 / kSecondW) << 8 | ring;
}

template <class Pixel>
void Paint(CSurface& s, int32_t w, int32_t h, int bpp, Pixel pixel) {
    // A fresh generator with a fixed seed for each picture makes the noise, and with it every CRC,
    // the same on every run.
    CMersenneTwister noise(5489);
    s.SetAutoRestore(false);
    s.Create(w, h, bpp);
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) s.SetPixel(x, y, pixel(x, y, noise));
}

// Kind 2 reads the transition rule image: 200 x 150, smaller than the area.
class RuleImageScope {
public:
    // Builds the global rule image that kind 2 reads, then sets softness 32; the destructor
    // releases it and puts back the default softness so later code does not see this image.
    RuleImageScope() {
        CSurface picture;
        Paint(picture, 200, 150, 24, [](int32_t x, int32_t y, CMersenneTwister&) {
            // A grey diagonal gradient, (x * 3 + y * 2) mod 256: at (100, 50) that is 400 mod 256
            // = 144.
            const COLORVALUE v = COLORVALUE((x * 3 + y * 2) % 256);
            return v << 16 | v << 8 | v;
        });
        CRuleImage& rule = GetTransitionRuleImage();
        EXPECT_TRUE(rule.Build(&picture));
        rule.SetSoftness(32);
    }
    ~RuleImageScope() {
        GetTransitionRuleImage().Release();
        GetTransitionRuleImage().SetSoftness(CRuleImage::kDefaultSoftness);
    }
};

// The two sources are painted once per depth and reused for every kind, level and progress; only
// dst is created again for each draw.
struct Pictures {
    CSurface first, second, dst;
    explicit Pictures(int bpp) {
        Paint(first, kFirstW, kFirstH, bpp, FirstPixel);
        Paint(second, kSecondW, kSecondH, bpp, SecondPixel);
    }
    // Draws one kind onto a fresh grey destination; returns the CRC of its pixels.
    uint32_t Draw(int kind, int p, int bpp) {
        dst.SetAutoRestore(false);
        EXPECT_TRUE(dst.Create(kDstW, kDstH, bpp));
        // A grey fill, so pixels the transition leaves alone, such as those outside the clip,
        // still show up in the CRC.
        dst.Fill(0x404040);
        Transition(dst, kind, &first, &second, kDx, kDy, kFirstW - kW, kFirstH - kH, kSecondW - kW,
                   kSecondH - kH, kW, kH, kClip, p);
        // GetBits and GetPitch are read while the destination is locked.
        CSurfaceLock lock(&dst);
        // Only the pixel bytes of each row are hashed, so pitch padding is left out: 336 * 4 =
        // 1344 bytes at 32 bpp and 336 * 2 = 672 at 16 bpp.
        const uInt rowBytes = uInt(kDstW * ((bpp + 7) / 8));
        uLong crc = crc32(0, nullptr, 0);
        for (int32_t y = 0; y < kDstH; ++y)
            crc = crc32(crc, dst.GetBits() + size_t(y) * size_t(dst.GetPitch()), rowBytes);
        return uint32_t(crc);
    }
    // Writes the destination of the last Draw as 8-bit RGB, taking red from bits 16..23 of each
    // colour value.
    void Save(const std::string& path) {
        std::vector<uint8_t> rgb;
        for (int32_t y = 0; y < kDstH; ++y) {
            for (int32_t x = 0; x < kDstW; ++x) {
                const COLORVALUE v = dst.GetPixel(x, y);
                rgb.insert(rgb.end(), {uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v)});
            }
        }
        platform::WritePngRgb(path, rgb, kDstW, kDstH);
    }
};

using Table = uint32_t[kKinds][kProgressCount];

// Rows: kind -1..34; columns: the progress values above.
const Table kGolden32 = {
    {0x9d45a00d, 0x9d45a00d, 0x9d45a00d, 0x9d45a00d, 0x9d45a00d, 0x9d45a00d},  // -1
    {0x379a92fc, 0x379a92fc, 0x379a92fc, 0x379a92fc, 0x379a92fc, 0x379a92fc},  // 0
    {0x0d8d4a19, 0x15c8626e, 0x18124580, 0xcf5c8a8d, 0xef241322, 0xef241322},  // 1
    {0x9c998e05, 0x633b12a8, 0x09f054f0, 0x40359541, 0x8c98a82e, 0x8c98a82e},  // 2
    {0x0d8d4a19, 0x57b37fae, 0x3f2b9cec, 0x34628c78, 0xef241322, 0xef241322},  // 3
    {0x0d8d4a19, 0xb9819672, 0x0088a436, 0x12f48aff, 0xef241322, 0xef241322},  // 4
    {0x0d8d4a19, 0xcf06a4b9, 0x9735526f, 0x9a2295b7, 0xef241322, 0xef241322},  // 5
    {0x0d8d4a19, 0xe1661638, 0x04ffb191, 0x7b8ce2a6, 0xef241322, 0xef241322},  // 6
    {0x0d8d4a19, 0xd5874c82, 0x10a87232, 0x7714e9a3, 0xef241322, 0xef241322},  // 7
    {0x0d8d4a19, 0xd0995d63, 0x8bbfdad7, 0x1e899a5e, 0xef241322, 0xef241322},  // 8
    {0x0d8d4a19, 0xbbf42c58, 0x9ac6aaaf, 0x44bd80ab, 0xef241322, 0xef241322},  // 9
    {0x0d8d4a19, 0x56e631e7, 0x9b140d67, 0x022bfe45, 0xef241322, 0xef241322},  // 10
    {0x0d8d4a19, 0x59c8b446, 0x2aadd342, 0x7550c9af, 0xef241322, 0xef241322},  // 11
    {0x0d8d4a19, 0x59938c17, 0x277c8ec3, 0xd12bfe5d, 0xef241322, 0xef241322},  // 12
    {0x0d8d4a19, 0xb2b65676, 0xdbdf903f, 0x4c99ab7a, 0xef241322, 0xef241322},  // 13
    {0x0d8d4a19, 0x5086c024, 0x50b19f71, 0xa3a1cc12, 0xef241322, 0xef241322},  // 14
    {0x0d8d4a19, 0x9e677a17, 0x160e8400, 0x209cbd6d, 0xef241322, 0xef241322},  // 15
    {0x0d8d4a19, 0x91346c12, 0xf68d0ae2, 0x5eb6cb81, 0xef241322, 0xef241322},  // 16
    {0x0d8d4a19, 0xe7f35fae, 0x64159825, 0x37f045ba, 0xef241322, 0xef241322},  // 17
    {0x0d8d4a19, 0x1fe08071, 0xdf119a32, 0x53031940, 0xef241322, 0xef241322},  // 18
    {0x0d8d4a19, 0x04f76702, 0x7a7d43b9, 0xa1e2ad1c, 0xef241322, 0xef241322},  // 19
    {0x0d8d4a19, 0x224b7775, 0x229566d8, 0xd6c6a80a, 0xef241322, 0xef241322},  // 20
    {0x0d8d4a19, 0x673b6d7b, 0x158f46ac, 0xcf207534, 0xef241322, 0xef241322},  // 21
    {0x0d8d4a19, 0x673b6d7b, 0xf7b869fa, 0xcf207534, 0xef241322, 0xef241322},  // 22
    {0x0d8d4a19, 0x4bfcf8ef, 0x7047ff9b, 0x98fd8d91, 0xef241322, 0xef241322},  // 23
    {0x0d8d4a19, 0xd0a2bc79, 0x842c6e69, 0xad6d61a8, 0xef241322, 0xef241322},  // 24
    {0x0d8d4a19, 0x001a32bf, 0x76283df1, 0x72817d3c, 0xef241322, 0xef241322},  // 25
    {0x0d8d4a19, 0xd7a8aaca, 0x2879d7e9, 0xcbf2b78c, 0xef241322, 0xef241322},  // 26
    {0x0d8d4a19, 0x1ad5a161, 0x933e75e5, 0x98fd8d91, 0xef241322, 0xef241322},  // 27
    {0x0d8d4a19, 0xd0a2bc79, 0xbbee0471, 0x07671064, 0xef241322, 0xef241322},  // 28
    {0x0d8d4a19, 0x451e76b9, 0x95077bb4, 0xd9ab0231, 0x01dacf95, 0x01dacf95},  // 29
    {0x0d8d4a19, 0x627d31de, 0x742256ed, 0x537aebe1, 0xef241322, 0xef241322},  // 30
    {0x0d8d4a19, 0x68eeed14, 0xefd288d7, 0xc9959009, 0xef241322, 0xef241322},  // 31
    {0x0d8d4a19, 0xe71c5b62, 0x92cc8135, 0x1f2e73d2, 0x929d484e, 0x929d484e},  // 32
    {0x0d8d4a19, 0x03e18a2a, 0xe73f93b8, 0x88441282, 0xef241322, 0xef241322},  // 33
    {0x0d8d4a19, 0x7f2d9211, 0xae365b8b, 0xb4eddab1, 0x0fa3f4d6, 0x0fa3f4d6},  // 34
};
// Same layout as kGolden32, for the 16-bit destination.
const Table kGolden16 = {
    {0xc6524f63, 0xc6524f63, 0xc6524f63, 0xc6524f63, 0xc6524f63, 0xc6524f63},  // -1
    {0xbae9e487, 0xbae9e487, 0xbae9e487, 0xbae9e487, 0xbae9e487, 0xbae9e487},  // 0
    {0x4fa828f6, 0x910c4c7e, 0x44470a17, 0x6e4a6db4, 0xf5040044, 0xf5040044},  // 1
    {0xaeb62dcd, 0xd48449df, 0x2082b9e9, 0xf8dd4b30, 0x1ff32154, 0x1ff32154},  // 2
    {0x4fa828f6, 0x97dee6c4, 0x539d4434, 0x15358e0c, 0xf5040044, 0xf5040044},  // 3
    {0x4fa828f6, 0xd0604aae, 0x8bda120a, 0x10308492, 0xf5040044, 0xf5040044},  // 4
    {0x4fa828f6, 0xe535c220, 0x6972e91f, 0xb0d1af68, 0xf5040044, 0xf5040044},  // 5
    {0x4fa828f6, 0xfd6298c9, 0x0fd48a37, 0x7c550845, 0xf5040044, 0xf5040044},  // 6
    {0x4fa828f6, 0x9109c9cf, 0x2bc33115, 0x34ff4acf, 0xf5040044, 0xf5040044},  // 7
    {0x4fa828f6, 0x6499a338, 0x0fcac6da, 0xb4211e75, 0xf5040044, 0xf5040044},  // 8
    {0x4fa828f6, 0xc579a269, 0x1af7aa49, 0x57d1e833, 0xf5040044, 0xf5040044},  // 9
    {0x4fa828f6, 0xe81e4c96, 0x7c169838, 0x5447c7f8, 0xf5040044, 0xf5040044},  // 10
    {0x4fa828f6, 0x321f3d82, 0x7a7f04cd, 0x31982bef, 0xf5040044, 0xf5040044},  // 11
    {0x4fa828f6, 0x3cdaad03, 0x665890de, 0xe88439c1, 0xf5040044, 0xf5040044},  // 12
    {0x4fa828f6, 0x75be97c6, 0xc8c6ebbe, 0x8b603006, 0xf5040044, 0xf5040044},  // 13
    {0x4fa828f6, 0xa4532f10, 0xc63fd868, 0x450a9162, 0xf5040044, 0xf5040044},  // 14
    {0x4fa828f6, 0x59871742, 0x14d6b3ce, 0x470cd523, 0xf5040044, 0xf5040044},  // 15
    {0x4fa828f6, 0xd43567c4, 0x6fbe2678, 0xbae3bf13, 0xf5040044, 0xf5040044},  // 16
    {0x4fa828f6, 0xa4701a14, 0x910ee281, 0xe3bcc8f8, 0xf5040044, 0xf5040044},  // 17
    {0x4fa828f6, 0xb5bda299, 0x9f74ec2e, 0xc141d36f, 0xf5040044, 0xf5040044},  // 18
    {0x4fa828f6, 0xcf38d715, 0xb0038c90, 0x0089f581, 0xf5040044, 0xf5040044},  // 19
    {0x4fa828f6, 0xa6589178, 0xd4a8118b, 0x8557ce95, 0xf5040044, 0xf5040044},  // 20
    {0x4fa828f6, 0x18788d3f, 0xad116428, 0x88d0cb86, 0xf5040044, 0xf5040044},  // 21
    {0x4fa828f6, 0x18788d3f, 0xc622d882, 0x88d0cb86, 0xf5040044, 0xf5040044},  // 22
    {0x4fa828f6, 0x45df4d2b, 0x05c1cb5d, 0xd5e8d4aa, 0xf5040044, 0xf5040044},  // 23
    {0x4fa828f6, 0x5b0fe542, 0x6a52ab0b, 0xd26c7362, 0xf5040044, 0xf5040044},  // 24
    {0x4fa828f6, 0xc8c95b2c, 0x5925b212, 0x13c19543, 0xf5040044, 0xf5040044},  // 25
    {0x4fa828f6, 0xca3be96b, 0xed9c9c8c, 0x8a7fe12b, 0xf5040044, 0xf5040044},  // 26
    {0x4fa828f6, 0x34ec490c, 0xae566478, 0xd5e8d4aa, 0xf5040044, 0xf5040044},  // 27
    {0x4fa828f6, 0x5b0fe542, 0x274c34f4, 0xc1327627, 0xf5040044, 0xf5040044},  // 28
    {0x4fa828f6, 0x411120a1, 0x1a38b911, 0x27eeea96, 0xea0db23f, 0xea0db23f},  // 29
    {0x4fa828f6, 0x8e35531a, 0x8b92630a, 0xc020c5bb, 0xf5040044, 0xf5040044},  // 30
    {0x4fa828f6, 0x9aa3ecd6, 0x286f2777, 0x311bd2f1, 0xf5040044, 0xf5040044},  // 31
    {0x4fa828f6, 0x6d5783f8, 0x9b57ce7b, 0x18f7c3ff, 0x5c8603a7, 0x5c8603a7},  // 32
    {0x4fa828f6, 0x58caa395, 0xbeb60ca5, 0x76e1041d, 0xf5040044, 0xf5040044},  // 33
    {0x4fa828f6, 0xf3c73655, 0x416453a2, 0xe267f2d1, 0x439b9f56, 0x439b9f56},  // 34
};

// Prints a table in the same source layout as the golden tables, so a failing run's output can be
// pasted in after its pictures have been checked.
std::string Format(const Table& table) {
    std::string out = "{\n";
    char line[160];
    for (int k = 0; k < kKinds; ++k) {
        std::snprintf(line, sizeof line,
                      "    {0x%08x, 0x%08x, 0x%08x, 0x%08x, 0x%08x, 0x%08x},  // %d\n", table[k][0],
                      table[k][1], table[k][2], table[k][3], table[k][4], table[k][5],
                      k + kFirstKind);
        out += line;
    }
    return out + "}";
}

std::vector<CpuLevel> Levels() {
    std::vector<CpuLevel> levels;
    // Only levels up to GetCpuMaxLevel are tried, which relies on CpuLevel being ordered Scalar <
    // Sse2 < Avx2; a processor without AVX2 checks only the first two.
    for (CpuLevel l : {CpuLevel::Scalar, CpuLevel::Sse2, CpuLevel::Avx2}) {
        if (l <= GetCpuMaxLevel()) levels.push_back(l);
    }
    return levels;
}

TEST(TransitionGolden, EveryKindMatchesItsPictureAtEveryLevel) {
    platform::VirtualClock clock;  // the random kinds seed from the clock
    // Installed before the first Draw and removed at the end of the test.
    platform::SetClock(&clock);
    const RuleImageScope rule;
    const char* dir = std::getenv("KORVANE_SCREENSHOT_DIR");
    // The level in force before the test is restored at the end, after SetCpuLevel has switched it
    // for each pass.
    const CpuLevel before = GetCpuLevel();
    for (int bpp : {32, 16}) {
        Pictures pictures(bpp);
        const Table& golden = bpp == 32 ? kGolden32 : kGolden16;
        // Every level is compared with the same table, so every level must produce exactly the
        // same pixels.
        for (CpuLevel level : Levels()) {
            SetCpuLevel(level);
            Table actual{};
            for (int k = 0; k < kKinds; ++k) {
                for (int i = 0; i < kProgressCount; ++i) {
                    const int kind = k + kFirstKind;
                    actual[k][i] = pictures.Draw(kind, kProgress[i], bpp);
                    EXPECT_EQ(actual[k][i], golden[k][i])
                        << "kind " << kind << " progress " << kProgress[i] << " at " << bpp
                        << " bpp, " << CpuLevelName(level);
                    // Pictures are saved only at the scalar level, since the other levels must
                    // match it byte for byte.
                    if (dir && level == CpuLevel::Scalar) {
                        pictures.Save(std::string(dir) + "/transition_" + std::to_string(bpp) +
                                      "_" + std::to_string(kind) + "_" +
                                      std::to_string(kProgress[i]) + ".png");
                    }
                }
            }
            // HasFailure counts every failure so far in the test, so after the first mismatch the
            // actual table is printed and the remaining levels for that depth are skipped; a later
            // depth then prints after its first level as well.
            if (::testing::Test::HasFailure()) {
                ADD_FAILURE() << "pictures at " << bpp << " bpp, " << CpuLevelName(level) << ":\n"
                              << Format(actual);
                break;
            }
        }
    }
    // Puts back the level and clock so later tests do not run at the last level checked or on the
    // virtual clock.
    SetCpuLevel(before);
    platform::SetClock(nullptr);
}

}  // namespace
