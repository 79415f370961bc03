/*
 * Tests the BMP and PNG decoders, the image file that picks between them, and the memory surface
 * that loads through it. DecodedPixel reads decoded pixel bytes as stored rows that run bottom-up,
 * so one helper checks both decoders regardless of the row order in their input. Each malformed
 * input must fail and leave no pixel buffer. Alpha comes either from a separate .alp plane paired
 * with a BMP or from a PNG's own alpha, and it is stored top-down. A disabled test writes fuzz
 * seed files whose first byte is a control byte for the fuzz targets.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "graphics/bmp_decoder.h"
#include "graphics/image_file.h"
#include "graphics/memory_surface.h"
#include "graphics/pixel_format.h"
#include "graphics/png_decoder.h"
#include "image_test_util.h"

using namespace image_test;

namespace {

// Pixel (x, y), y = 0 at the top, of a decoded image as 0x00RRGGBB.
uint32_t DecodedPixel(const IImageDecoder& d, int32_t x, int32_t y) {
    // Stored rows run bottom-up, so picture row y is stored row h-1-y; with h = 4 and y = 1 the
    // pixel sits in stored row 2, at 2 * pitch + x * (bpp / 8).
    const int32_t h = d.GetSize().cy;
    const uint8_t* p =
        d.GetBits() + size_t(h - 1 - y) * size_t(d.GetPitch()) + size_t(x) * size_t(d.GetBpp() / 8);
    // The first three bytes of a pixel are taken as blue, green and red; a fourth byte at 32 bpp
    // is ignored.
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16;
}

TEST(BmpDecoder, ReadsEachDepthBottomUpAndTopDown) {
    struct Case {
        int bits;
        bool topDown;
        int expectBpp;
    };
    // An 8-bit file comes out at 24 bpp. The top-down case expects the same pixels as the
    // bottom-up one, so the decoder must reverse top-down rows into bottom-up order.
    for (const Case c :
         {Case{24, false, 24}, Case{32, false, 32}, Case{24, true, 24}, Case{8, false, 24}}) {
        SCOPED_TRACE(testing::Message() << c.bits << (c.topDown ? " top-down" : ""));
        const auto bytes = MakeBmp(3, 4, c.bits, c.topDown);
        CBmpDecoder d;
        ASSERT_TRUE(d.Decode(bytes.data(), bytes.size()));
        EXPECT_EQ(d.GetBpp(), c.expectBpp);
        EXPECT_EQ(d.GetSize(), (SIZE{3, 4}));
        // A BMP on its own never carries alpha; alpha appears only after AttachAlpha.
        EXPECT_EQ(d.GetAlphaBits(), nullptr);
        EXPECT_EQ(d.GetAlphaPitch(), 0);
        if (c.bits == 8) {
            // Width 3: 4-byte source rows, delivered as 24-bit rows of 12 bytes.
            EXPECT_EQ(d.GetPitch(), 12);
            EXPECT_EQ(DecodedPixel(d, 2, 1), 0x07FC03u);  // index 3
        } else {
            EXPECT_EQ(DecodedPixel(d, 2, 1), 0xC80102u);
            EXPECT_EQ(DecodedPixel(d, 0, 3), 0xC80300u);
        }
    }
}

TEST(BmpDecoder, RefusesWhatItCannotRead) {
    // Each copy damages one BMP header field: byte 1 of the signature, the bit count at 28, the
    // compression at 30, the width at 18, the info-header size at 14, and width and height
    // together.
    auto notBm = MakeBmp(2, 2, 24);
    notBm[1] = 'A';
    auto sixteen = MakeBmp(2, 2, 24);
    sixteen[28] = 16;
    auto four = MakeBmp(2, 2, 24);
    four[28] = 4;
    auto rle = MakeBmp(2, 2, 8);
    rle[30] = 1;
    auto shortData = MakeBmp(5, 5, 24);
    shortData.resize(shortData.size() - 1);
    auto zeroWidth = MakeBmp(2, 2, 24);
    Put32(zeroWidth, 18, 0);
    auto hugeHeader = MakeBmp(2, 2, 24);
    Put32(hugeHeader, 14, 0xFFFFFFF0u);
    auto hugeArea = MakeBmp(2, 2, 24);
    Put32(hugeArea, 18, 8000);
    // The header claims 8000 x 8000, but the data holds only 2 x 2 pixels.
    Put32(hugeArea, 22, 8000);
    // The file header's pixel offset: past the end, at the end, inside the headers, or too
    // near the end for the rows.
    auto offsetPastEnd = MakeBmp(2, 2, 24);
    Put32(offsetPastEnd, 10, uint32_t(offsetPastEnd.size() + 100));
    auto offsetAtEnd = MakeBmp(2, 2, 24);
    Put32(offsetAtEnd, 10, uint32_t(offsetAtEnd.size()));
    auto offsetInHeaders = MakeBmp(2, 2, 24);
    Put32(offsetInHeaders, 10, 20);
    auto offsetCutsRows = MakeBmp(2, 2, 24);
    // At 24 bits, 2 x 2 rows are 6 bytes padded to 8, so 16 bytes of pixels in a 70-byte file. An
    // offset of 58 leaves only 12 bytes for them.
    Put32(offsetCutsRows, 10, 58);
    for (const auto* bytes :
         {&notBm, &sixteen, &four, &rle, &shortData, &zeroWidth, &hugeHeader, &hugeArea,
          &offsetPastEnd, &offsetAtEnd, &offsetInHeaders, &offsetCutsRows}) {
        CBmpDecoder d;
        EXPECT_FALSE(d.Decode(bytes->data(), bytes->size()));
        EXPECT_EQ(d.GetBits(), nullptr);
    }
    CBmpDecoder d;
    // A 20-byte prefix ends inside the 54 bytes of headers.
    EXPECT_FALSE(d.Decode(notBm.data(), 20));
}

// The pixels start at the file header's offset, also when other bytes (bit-field masks, a
// gap) lie between the headers and the pixels; an offset of 0 means right after the headers
// and the palette, as the game's own writers and the older files have it.
TEST(BmpDecoder, PixelsStartAtTheOffsetTheFileHeaderGives) {
    struct Case {
        const char* name;
        int bits;
        size_t gap;      // bytes put between the palette (or headers) and the pixels
        bool setOffset;  // the file header gives the pixels' offset; else 0
    };
    const Case cases[] = {
        {"24 bits, offset 0", 24, 0, false},    {"24 bits, offset 54", 24, 0, true},
        {"24 bits, 12-byte gap", 24, 12, true}, {"32 bits, 3-byte gap", 32, 3, true},
        {"8 bits, offset 0", 8, 0, false},      {"8 bits, offset 1078", 8, 0, true},
        {"8 bits, 40-byte gap", 8, 40, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto plain = MakeBmp(3, 2, c.bits);
        // The headers take 54 bytes, plus a 256-entry, 4-byte palette (1024 bytes) at 8 bits. This
        // gives 1078, the offset named in the case.
        const size_t pixels = 54 + (c.bits == 8 ? 1024 : 0);
        std::vector<uint8_t> bytes(plain.begin(), plain.begin() + std::ptrdiff_t(pixels));
        // The gap is filled with 0x5A, so reading it as pixels would change the checked values.
        bytes.insert(bytes.end(), c.gap, 0x5A);
        bytes.insert(bytes.end(), plain.begin() + std::ptrdiff_t(pixels), plain.end());
        // Cases that do not set the field keep what MakeBmp wrote, which the case names treat as
        // offset 0.
        if (c.setOffset) Put32(bytes, 10, uint32_t(pixels + c.gap));
        CBmpDecoder d;
        ASSERT_TRUE(d.Decode(bytes.data(), bytes.size()));
        if (c.bits == 8) {
            EXPECT_EQ(DecodedPixel(d, 2, 1), 0x07FC03u);
            EXPECT_EQ(DecodedPixel(d, 0, 0), 0x07FF00u);
        } else {
            EXPECT_EQ(DecodedPixel(d, 2, 1), 0xC80102u);
            EXPECT_EQ(DecodedPixel(d, 0, 0), 0xC80000u);
        }
    }
}

TEST(BmpDecoder, AlphaFileNameAndPairing) {
    // Only the last extension is replaced, case-insensitively, by .alp. Runs of either slash
    // become single backslashes, and a name with no extension gets .alp added.
    EXPECT_EQ(CBmpDecoder::AlphaFileName("obj\\title.BMP"), "obj\\title.alp");
    EXPECT_EQ(CBmpDecoder::AlphaFileName("obj//sub/title"), "obj\\sub\\title.alp");
    EXPECT_EQ(CBmpDecoder::AlphaFileName("face.png.bmp"), "face.png.alp");

    const auto bytes = MakeBmp(5, 5, 24);
    std::vector<uint8_t> alpha(25);
    for (size_t i = 0; i < alpha.size(); ++i) alpha[i] = uint8_t(i * 10);
    CBmpDecoder d;
    ASSERT_TRUE(d.Decode(bytes.data(), bytes.size()));
    // A 5 x 5 plane needs 25 bytes, so 24 is refused and no alpha is kept.
    EXPECT_FALSE(d.AttachAlpha(alpha.data(), 24));  // short: no alpha
    EXPECT_EQ(d.GetAlphaBits(), nullptr);
    ASSERT_TRUE(d.AttachAlpha(alpha.data(), alpha.size()));
    EXPECT_EQ(d.GetAlphaPitch(), 5);
    // The alpha pitch is 5 with no padding, so index 7 is alpha[7] = 7 * 10.
    EXPECT_EQ(d.GetAlphaBits()[7], 70);
}

TEST(ImageFile, LoadsThroughTheFileLayerWithAlpha) {
    // The process id keeps concurrent runs from sharing the folder.
    const auto dir =
        std::filesystem::temp_directory_path() / ("korvane_image_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    auto write = [&](const char* name, const std::vector<uint8_t>& bytes) {
        std::ofstream(dir / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    };
    write("pic.BMP", MakeBmp(5, 2, 24));
    // Ten bytes make a 5 x 2 plane. Alpha (0, 1) is byte 5 (value 3), which shows the rows run
    // top-down with pitch 5.
    write("pic.alp", std::vector<uint8_t>{0, 255, 128, 1, 2, 3, 4, 5, 6, 7});
    write("lone.bmp", MakeBmp(2, 2, 24));
    const std::string base = dir.string() + "/";

    CImageFile image;
    ASSERT_TRUE(image.Open(base + "pic.BMP"));
    EXPECT_EQ(image.GetAlphaPitch(), 5);
    CMemorySurface s;
    ASSERT_TRUE(s.LoadImage(image, base + "pic.BMP", 16));
    EXPECT_EQ(s.GetFormat(), 6);  // 16 bpp with an alpha plane, enabled
    EXPECT_EQ(s.GetAlpha(1, 0), 255);
    EXPECT_EQ(s.GetAlpha(0, 1), 3);
    // At 16 bpp the surface keeps RGB565, so the expected colour is packed and unpacked again,
    // losing its low bits.
    EXPECT_EQ(s.GetPixel(4, 1), UnpackRGB565(PackRGB565(0xC80104)));

    ASSERT_TRUE(s.Load(base + "lone.bmp", 32));
    EXPECT_FALSE(s.HasAlpha());
    EXPECT_EQ(s.GetPixel(1, 1), 0xC80101u);
    EXPECT_FALSE(s.Load(base + "missing.bmp", 32));
    // A failed Load leaves the surface uncreated, even after the earlier successful load.
    EXPECT_FALSE(s.IsCreated());
    std::filesystem::remove_all(dir);
}

TEST(ImageFile, ChoosesTheDecoderByExtension) {
    // Only a final ".png" on the last name, in any case, counts. "png" without a dot does not.
    EXPECT_TRUE(CImageFile::IsPngName("face.PNG"));
    EXPECT_TRUE(CImageFile::IsPngName("dir.bmp\\face.png"));
    EXPECT_FALSE(CImageFile::IsPngName("face.png.bmp"));
    EXPECT_FALSE(CImageFile::IsPngName("face"));
    EXPECT_FALSE(CImageFile::IsPngName("png"));
    // A BMP named .png goes to the PNG decoder and fails.
    const auto bmp = MakeBmp(2, 2, 24);
    CImageFile f;
    // The decoder is chosen by name, not by content, so the same bytes fail as .png and load with
    // no extension.
    EXPECT_FALSE(f.OpenMemory("x.png", bmp.data(), bmp.size()));
    EXPECT_TRUE(f.OpenMemory("x", bmp.data(), bmp.size()));
}

TEST(PngDecoder, ExpandsEveryColourTypeToBgr) {
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        uint32_t expect;  // pixel (1, 0)
        int alpha;        // alpha of pixel (1, 0), -1 for none
    };
    const std::vector<png_color> palette = {{10, 20, 30}, {40, 50, 60}};
    // The palette has two entries. In the tRNS case, entry 1 gets alpha 99.
    const Case cases[] = {
        {"grey", MakePng(5, 1, 8, PNG_COLOR_TYPE_GRAY, {{0, 77, 0, 0, 0}}), 0x4D4D4Du, -1},
        {"grey 2-bit", MakePng(5, 1, 2, PNG_COLOR_TYPE_GRAY, {{0x24, 0}}), 0xAAAAAAu, -1},
        {"rgb 16-bit",
         MakePng(5, 1, 16, PNG_COLOR_TYPE_RGB,
                 {{0, 0, 0, 0, 0, 0, 0x12, 0x99, 0x34, 0x99, 0x56, 0x99, 0, 0, 0,
                   0, 0, 0, 0, 0, 0, 0,    0,    0,    0,    0,    0,    0, 0, 0}}),
         0x123456u, -1},
        {"palette", MakePng(5, 1, 8, PNG_COLOR_TYPE_PALETTE, {{0, 1, 0, 0, 0}}, palette), 0x28323Cu,
         -1},
        {"palette + tRNS",
         MakePng(5, 1, 8, PNG_COLOR_TYPE_PALETTE, {{0, 1, 0, 0, 0}}, palette, {255, 99}), 0x28323Cu,
         99},
        {"grey + alpha",
         MakePng(5, 1, 8, PNG_COLOR_TYPE_GRAY_ALPHA, {{0, 0, 9, 33, 0, 0, 0, 0, 0, 0}}), 0x090909u,
         33},
        {"rgba", MakePng(5, 1, 8, PNG_COLOR_TYPE_RGB_ALPHA, {{0, 0, 0, 0, 1, 2, 3, 4, 0, 0,
                                                              0, 0, 0, 0, 0, 0, 0, 0, 0, 0}}),
         0x010203u, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CPngDecoder d;
        ASSERT_TRUE(d.Decode(c.bytes.data(), c.bytes.size()));
        EXPECT_EQ(d.GetBpp(), 24);
        // Every type comes out at 24 bpp. Width 5 gives 15 bytes per row, padded to 16.
        EXPECT_EQ(d.GetPitch(), 16);
        EXPECT_EQ(DecodedPixel(d, 1, 0), c.expect);
        if (c.alpha < 0) {
            EXPECT_EQ(d.GetAlphaBits(), nullptr);
        } else {
            ASSERT_NE(d.GetAlphaBits(), nullptr);
            EXPECT_EQ(d.GetAlphaPitch(), 8);  // width 5 rounded up to 4
            EXPECT_EQ(d.GetAlphaBits()[1], c.alpha);
        }
    }
}

TEST(PngDecoder, RowsComeOutBottomUpWithAlphaTopDown) {
    const auto bytes = MakePng(1, 2, 8, PNG_COLOR_TYPE_RGB_ALPHA, {{1, 1, 1, 10}, {2, 2, 2, 20}});
    CPngDecoder d;
    ASSERT_TRUE(d.Decode(bytes.data(), bytes.size()));
    // The first stored byte is the blue of the bottom picture row (value 2).
    EXPECT_EQ(d.GetBits()[0], 2);        // first stored row = bottom
    EXPECT_EQ(d.GetAlphaBits()[0], 10);  // first alpha row = top
    // Alpha rows use pitch 4 for width 1, so the bottom row's alpha is at index 4.
    EXPECT_EQ(d.GetAlphaBits()[4], 20);
}

TEST(PngDecoder, DamagedDataFailsCleanly) {
    auto good = MakePng(4, 4, 8, PNG_COLOR_TYPE_RGB,
                        std::vector<std::vector<uint8_t>>(4, std::vector<uint8_t>(12, 7)));
    std::vector<std::vector<uint8_t>> damaged;
    // The cuts fall at 8 bytes (only the signature), at 20 (inside IHDR), at half the file, and 13
    // bytes short of the end (into the chunk before the final 12-byte IEND).
    for (size_t cut : {size_t(8), size_t(20), good.size() / 2, good.size() - 13}) {
        damaged.emplace_back(good.begin(), good.begin() + long(cut));
    }
    auto flipped = good;
    flipped[40] ^= 0xFF;  // CRC or data error
    damaged.push_back(flipped);
    auto signature = good;
    signature[1] = 'X';
    damaged.push_back(signature);
    auto huge = good;  // IHDR claims 8000 x 8000: refused before anything is allocated
    // IHDR's big-endian width and height sit at bytes 16 and 20. Setting their low two bytes to
    // 0x1F40 makes each 8000.
    huge[16 + 2] = 0x1F, huge[16 + 3] = 0x40, huge[20 + 2] = 0x1F, huge[20 + 3] = 0x40;
    damaged.push_back(huge);
    for (const auto& bytes : damaged) {
        CPngDecoder d;
        EXPECT_FALSE(d.Decode(bytes.data(), bytes.size()));
        EXPECT_EQ(d.GetBits(), nullptr);
        EXPECT_EQ(d.GetAlphaBits(), nullptr);
    }
    CPngDecoder d;
    // A fresh decoder still reads the undamaged bytes, so each failure above comes from its damage
    // alone.
    EXPECT_TRUE(d.Decode(good.data(), good.size()));
}

}  // namespace

namespace {

// Writes the seed corpora of the BMP and PNG fuzz targets (run with
// --gtest_also_run_disabled_tests --gtest_filter='*WriteFuzzSeeds'). Each seed starts with
// the byte the targets read first: the surface depth (low two bits) and, for BMP, bit 2 to
// pair the back half of the input as an alpha plane.
TEST(ImageFuzzSeeds, DISABLED_WriteFuzzSeeds) {
    // Seeds go to a corpus folder beside the test data folder, one subfolder per target.
    const std::filesystem::path corpus =
        std::filesystem::path(KORVANE_TEST_DATA) / ".." / "fuzz" / "corpus";
    auto write = [&](const char* target, const char* name, uint8_t first,
                     const std::vector<uint8_t>& bytes) {
        std::filesystem::create_directories(corpus / target);
        std::ofstream out(corpus / target / name, std::ios::binary);
        // The control byte comes before the file bytes, as the targets read it first.
        out.put(char(first));
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    };
    write("bmp_decoder", "8bit_3x2", 0, MakeBmp(3, 2, 8));
    // 4 | 1 sets bit 2, so the target pairs the back half of the input as alpha, and depth
    // selector 1.
    write("bmp_decoder", "24bit_3x2_alpha", 4 | 1, MakeBmp(3, 2, 24));
    write("bmp_decoder", "32bit_2x2", 2, MakeBmp(2, 2, 32));
    write("bmp_decoder", "24bit_topdown", 3, MakeBmp(4, 3, 24, true));
    const std::vector<png_color> palette = {{10, 20, 30}, {40, 50, 60}};
    write("png_decoder", "grey2", 0, MakePng(5, 1, 2, PNG_COLOR_TYPE_GRAY, {{0x24, 0}}));
    write("png_decoder", "rgb16", 1,
          MakePng(2, 1, 16, PNG_COLOR_TYPE_RGB, {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}}));
    write("png_decoder", "palette_trns", 2,
          MakePng(3, 2, 8, PNG_COLOR_TYPE_PALETTE, {{0, 1, 0}, {1, 1, 0}}, palette, {255, 99}));
    write("png_decoder", "rgba", 3,
          MakePng(2, 2, 8, PNG_COLOR_TYPE_RGB_ALPHA,
                  {{1, 2, 3, 4, 5, 6, 7, 8}, {9, 10, 11, 12, 13, 14, 15, 16}}));
    write("png_decoder", "grey_alpha", 3,
          MakePng(3, 1, 8, PNG_COLOR_TYPE_GRAY_ALPHA, {{1, 2, 3, 4, 5, 6}}));
}

}  // namespace
