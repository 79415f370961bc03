/*
 * Checks ConvertFrameRect, which turns a rectangle of a frame stored at 15, 16, 24 or 32 bits per
 * pixel into 32-bit 0xRRGGBB words in a destination of its own pitch. It can also copy the same
 * words to a mirror. Every destination starts filled with a sentinel, so any write outside the
 * rectangle shows. IsValidFrame decides whether a view can be read at all: it needs a pointer, a
 * positive size, a pitch wide enough for one row, and a supported depth.
 */
#include "platform/frame_convert.h"

#include <gtest/gtest.h>

namespace {

TEST(FrameConvert, EveryDepthGivesTheSameColours) {
    struct Case {
        int bitsPerPixel;
        std::vector<uint8_t> pixel;  // one pixel as stored
        uint32_t expected;
    };
    // In the 16-bit grey case, 0x8410 splits into red 16, green 32 and blue 16. Red 10000b widens
    // to 10000100b, which is 0x84, and green 100000b widens to 0x82.
    const Case cases[] = {
        {15, {0xFF, 0x7F}, 0xFFFFFF},  // white
        {15, {0x1F, 0x7C}, 0xFF00FF},  // red 31, blue 31
        {15, {0xE0, 0x03}, 0x00FF00},  // green 31
        {16, {0xFF, 0xFF}, 0xFFFFFF},
        {16, {0x00, 0xF8}, 0xFF0000},              // red 31
        {16, {0xE0, 0x07}, 0x00FF00},              // green 63
        {16, {0x10, 0x84}, 0x848284},              // 16, 32, 16: widened by repeating high bits
        {24, {0x11, 0x22, 0x33}, 0x332211},        // blue, green, red bytes
        {32, {0x11, 0x22, 0x33, 0xAB}, 0x332211},  // the fourth byte is not colour
    };
    for (const Case& c : cases) {
        // Two rows of two pixels with padding; only (1, 1) carries the colour.
        const int bytes = int(c.pixel.size());
        // The three spare bytes per row make the pitch wider than the pixels, so rows must be
        // stepped by pitch, not by width times bytes.
        const int pitch = 2 * bytes + 3;
        std::vector<uint8_t> pixels(size_t(pitch) * 2, 0);
        // Offset pitch plus one pixel is pixel (1, 1).
        std::copy(c.pixel.begin(), c.pixel.end(), pixels.begin() + pitch + bytes);
        platform::FrameView frame{pixels.data(), 2, 2, pitch, c.bitsPerPixel};
        ASSERT_TRUE(platform::IsValidFrame(frame));
        std::vector<uint32_t> out(4, 0xDEADBEEF);
        // RECT{1, 1, 2, 2} has an exclusive right and bottom, so it covers only pixel (1, 1); with
        // a destination pitch of 2 that pixel is out[3].
        platform::ConvertFrameRect(frame, RECT{1, 1, 2, 2}, out.data(), 2);
        EXPECT_EQ(out[3], c.expected) << c.bitsPerPixel;
        EXPECT_EQ(out[0], 0xDEADBEEFu) << "outside the rectangle";
    }
}

// Whole rows of 32-bit pixels go through wide words: every pixel of a long, oddly placed
// rectangle must lose its fourth byte and nothing beside it may change.
TEST(FrameConvert, LongRowsOf32BitPixelsAreMaskedToTheirEdges) {
    // An odd width of 23 and a rectangle from column 1 to 22 on row 1 leave a column untouched on
    // each side of the converted run.
    constexpr int kWidth = 23, kHeight = 3;
    std::vector<uint8_t> pixels(size_t(kWidth) * 4 * kHeight);
    // The byte pattern varies in every position, the fourth byte included, so a fourth byte
    // leaking into a result would change it.
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = uint8_t(i * 7 + 1);
    const platform::FrameView frame{pixels.data(), kWidth, kHeight, kWidth * 4, 32};
    std::vector<uint32_t> out(size_t(kWidth) * kHeight, 0xDEADBEEF);
    const RECT rect{1, 1, kWidth - 1, 2};
    platform::ConvertFrameRect(frame, rect, out.data(), kWidth);
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const uint8_t* p = &pixels[size_t(y * kWidth + x) * 4];
            const bool inside =
                x >= rect.left && x < rect.right && y >= rect.top && y < rect.bottom;
            const uint32_t expected =
                inside ? uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0] : 0xDEADBEEFu;
            EXPECT_EQ(out[size_t(y * kWidth + x)], expected) << x << "," << y;
        }
    }
}

// A mirror receives exactly the converted rectangle, whatever its own alignment and that of
// the contents (the wide path streams to aligned words only).
TEST(FrameConvert, MirrorGetsTheSameRectangleAtAnyAlignment) {
    constexpr int kWidth = 37, kHeight = 4;
    for (int bits : {16, 24, 32}) {
        const int bytes = bits / 8;
        std::vector<uint8_t> pixels(size_t(kWidth) * size_t(bytes) * kHeight);
        for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = uint8_t(i * 13 + 5);
        const platform::FrameView frame{pixels.data(), kWidth, kHeight, kWidth * bytes, bits};
        // The destination and the mirror each start 0 to 3 words into their buffers, independently
        // of each other.
        for (int destShift = 0; destShift < 4; ++destShift) {
            for (int mirrorShift = 0; mirrorShift < 4; ++mirrorShift) {
                const int pitch = kWidth + 3;
                // Four spare words absorb the largest shift.
                std::vector<uint32_t> dest(size_t(pitch) * kHeight + 4, 0xDEADBEEF);
                std::vector<uint32_t> mirror(size_t(pitch) * kHeight + 4, 0xDEADBEEF);
                const platform::PixelMirror target{mirror.data() + mirrorShift, pitch};
                const RECT rect{2, 1, kWidth - 1, 3};
                platform::ConvertFrameRect(frame, rect, dest.data() + destShift, pitch, &target);
                // A second conversion without a mirror gives the reference: adding a mirror must
                // not change what the destination receives.
                std::vector<uint32_t> alone(dest.size(), 0xDEADBEEF);
                platform::ConvertFrameRect(frame, rect, alone.data() + destShift, pitch);
                EXPECT_EQ(dest, alone)
                    << bits << " bits, shifts " << destShift << ", " << mirrorShift;
                for (int y = 0; y < kHeight; ++y) {
                    for (int x = 0; x < pitch; ++x) {
                        const bool inside =
                            x >= rect.left && x < rect.right && y >= rect.top && y < rect.bottom;
                        const uint32_t expected =
                            inside ? alone[size_t(y * pitch + x + destShift)] : 0xDEADBEEFu;
                        ASSERT_EQ(mirror[size_t(y * pitch + x + mirrorShift)], expected)
                            << bits << " bits, shifts " << destShift << ", " << mirrorShift
                            << " at " << x << "," << y;
                    }
                }
            }
        }
    }
}

TEST(FrameConvert, RejectsUnreadableViews) {
    uint8_t pixels[16] = {};
    EXPECT_FALSE(platform::IsValidFrame({nullptr, 2, 2, 8, 32}));
    EXPECT_FALSE(platform::IsValidFrame({pixels, 0, 2, 8, 32}));
    EXPECT_FALSE(platform::IsValidFrame({pixels, 2, -1, 8, 32}));
    // Pitch 7 is less than two 32-bit pixels, which need 8 bytes.
    EXPECT_FALSE(platform::IsValidFrame({pixels, 2, 2, 7, 32}));
    // 8 bits per pixel is not one of the supported depths.
    EXPECT_FALSE(platform::IsValidFrame({pixels, 2, 2, 8, 8}));
    // At 24 bits a pitch of 6 is exactly two three-byte pixels, and it is accepted.
    EXPECT_TRUE(platform::IsValidFrame({pixels, 2, 2, 6, 24}));
}

}  // namespace
