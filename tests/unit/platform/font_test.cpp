#include "platform/text/font.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "platform/text/encoding.h"
#include "unit/test_seed.h"

namespace {

using platform::Font;
using platform::FontRequest;

std::string Sjis(const char* utf8) {
    return platform::Utf8ToSjis(utf8);
}

FontRequest FaceRequest(const char* utf8Face, int32_t height) {
    FontRequest request;
    request.face = Sjis(utf8Face);
    request.height = height;
    return request;
}

// A coverage buffer with the text drawn at (x, y).
struct Canvas {
    int32_t width, height;
    std::vector<uint8_t> bits;
    Canvas(int32_t w, int32_t h) : width(w), height(h), bits(size_t(w) * size_t(h), 0) {}
    platform::CoverageBuffer Target() { return {bits.data(), width, height, width}; }
    uint8_t At(int32_t x, int32_t y) const { return bits[size_t(y) * size_t(width) + size_t(x)]; }
    int Covered(int32_t left, int32_t right) const {
        int count = 0;
        for (int32_t y = 0; y < height; ++y)
            for (int32_t x = left; x < right; ++x) count += At(x, y) != 0;
        return count;
    }
};

TEST(Font, ClassicFacesUseTheirStandInsAndDrawJapanese) {
    struct Case {
        const char* face;
        const char* file;
    } cases[] = {
        {"ＭＳ ゴシック", "ipag.ttf"},
        {"ＭＳ Ｐゴシック", "ipagp.ttf"},
        {"ＭＳ 明朝", "ipam.ttf"},
        {"ＭＳ Ｐ明朝", "ipamp.ttf"},
    };
    const std::string text = Sjis("かなカナ漢字");
    for (const Case& c : cases) {
        auto font = Font::Open(FaceRequest(c.face, 22));
        EXPECT_NE(font->FacePath().find(c.file), std::string::npos)
            << c.face << " -> " << font->FacePath();
        // The classic faces' cell is one em: a height of 22 is also the character height.
        EXPECT_EQ(font->Metrics().height, 22) << c.face;
        EXPECT_EQ(font->Metrics().emHeight, 22) << c.face;
        SIZE size = font->Measure(text);
        ASSERT_GT(size.cx, 0) << c.face;
        Canvas canvas(size.cx, size.cy);
        font->Draw(text, 0, 0, canvas.Target());
        // Every one of the six characters leaves ink in its own column band.
        int32_t band = size.cx / 6;
        for (int k = 0; k < 6; ++k)
            EXPECT_GT(canvas.Covered(k * band, (k + 1) * band), 10) << c.face << " char " << k;
    }
}

TEST(Font, MeasuresLikeTheClassicMonospaceFace) {
    auto font = Font::Open(FaceRequest("ＭＳ ゴシック", 22));
    struct Case {
        std::string text;
        int32_t width;
    } cases[] = {
        {"AB", 22},          // half-width: half an em each
        {Sjis("あ漢"), 44},  // full-width: one em each
        {"\x83\x5C", 22},    // one character whose trail byte is '\\'
        {"", 0},
    };
    for (const Case& c : cases) {
        SIZE size = font->Measure(c.text);
        EXPECT_EQ(size.cx, c.width) << platform::SjisToUtf8(c.text);
        EXPECT_EQ(size.cy, 22);
    }
    // A lead byte takes a line feed along as its trail byte: one (missing) character,
    // like a lone lead byte at the end of the text.
    int32_t missing = font->Measure("\x82").cx;
    EXPECT_GT(missing, 0);
    EXPECT_EQ(font->Measure("\x81\x0A").cx, missing);
    EXPECT_EQ(font->Measure("A\x81\x0A"
                            "A")
                  .cx,
              missing + 22);

    // The character with the '\\' trail byte draws as one glyph (ソ), not a backslash.
    Canvas canvas(22, 22);
    font->Draw("\x83\x5C", 0, 0, canvas.Target());
    EXPECT_GT(canvas.Covered(0, 22), 10);
    Canvas backslash(22, 22);
    font->Draw("\\", 0, 0, backslash.Target());
    EXPECT_NE(canvas.bits, backslash.bits);
}

TEST(Font, HeightSignAndWidthFollowTheLogicalFontRules) {
    auto character = Font::Open(FaceRequest("ＭＳ ゴシック", -16));
    EXPECT_EQ(character->Metrics().emHeight, 16);
    EXPECT_EQ(character->Metrics().height,
              character->Metrics().ascent + character->Metrics().descent);

    // The average character width of the monospace face is half an em: width 22 doubles it.
    FontRequest wide = FaceRequest("ＭＳ ゴシック", 22);
    wide.width = 22;
    EXPECT_EQ(Font::Open(wide)->Measure(Sjis("あ")).cx, 44);

    FontRequest bold = FaceRequest("ＭＳ ゴシック", 22);
    bold.weight = 700;
    EXPECT_EQ(Font::Open(bold)->Measure("AB").cx, 24);  // one more pixel per character

    // Out-of-range sizes are clamped rather than allocating huge glyphs.
    EXPECT_LE(Font::Open(FaceRequest("ＭＳ ゴシック", 1 << 30))->Metrics().height, 1024);
}

TEST(Font, OtherFacesKeepTheirOwnCellAndFallBackForJapanese) {
    auto font = Font::Open(FaceRequest("DejaVu Sans", 22));
    if (font->FacePath().find("DejaVu") == std::string::npos)
        GTEST_SKIP() << "DejaVu Sans is not installed";
    // A positive height is the cell, which is taller than the em for this face.
    EXPECT_EQ(font->Metrics().height, 22);
    EXPECT_LT(font->Metrics().emHeight, 22);
    const std::string kanji = Sjis("漢字");
    SIZE size = font->Measure(kanji);
    Canvas canvas(size.cx, size.cy);
    font->Draw(kanji, 0, 0, canvas.Target());
    EXPECT_GT(canvas.Covered(0, size.cx / 2), 10);
    EXPECT_GT(canvas.Covered(size.cx / 2, size.cx), 10);
}

TEST(Font, UnknownFaceStillDrawsJapanese) {
    auto font = Font::Open(FaceRequest("存在しない書体", 22));
    const std::string text = Sjis("日本");
    SIZE size = font->Measure(text);
    Canvas canvas(size.cx, size.cy);
    font->Draw(text, 0, 0, canvas.Target());
    EXPECT_GT(canvas.Covered(0, size.cx), 20);
}

TEST(Font, DecorationsAndOneBitGlyphs) {
    FontRequest request = FaceRequest("ＭＳ ゴシック", 22);
    const std::string spaces = "    ";
    Canvas plain(44, 22);
    Font::Open(request)->Draw(spaces, 0, 0, plain.Target());
    EXPECT_EQ(plain.Covered(0, 44), 0);

    request.underline = true;
    Canvas underlined(44, 22);
    Font::Open(request)->Draw(spaces, 0, 0, underlined.Target());
    EXPECT_GE(underlined.Covered(0, 44), 44);  // a full-width line under the spaces

    request.underline = false;
    request.strikeOut = true;
    Canvas struck(44, 22);
    Font::Open(request)->Draw(spaces, 0, 0, struck.Target());
    EXPECT_GE(struck.Covered(0, 44), 44);

    request.strikeOut = false;
    request.antialiased = false;
    Canvas mono(22, 22);
    Font::Open(request)->Draw(Sjis("あ"), 0, 0, mono.Target());
    EXPECT_GT(mono.Covered(0, 22), 10);
    EXPECT_TRUE(std::all_of(mono.bits.begin(), mono.bits.end(),
                            [](uint8_t v) { return v == 0 || v == 255; }));
}

TEST(Font, DrawingIsClippedToTheTarget) {
    auto font = Font::Open(FaceRequest("ＭＳ ゴシック", 40));
    const std::string text = Sjis("漢字テキスト");
    Canvas canvas(30, 20);
    for (POINT at : {POINT{-25, -15}, POINT{20, 10}, POINT{-1000, 0}, POINT{0, 5000}})
        font->Draw(text, at.x, at.y, canvas.Target());
    EXPECT_GT(canvas.Covered(0, 30), 0);
    font->Draw(text, 0, 0, platform::CoverageBuffer{});  // no target: nothing happens
}

TEST(Font, AnyBytesMeasureAndDrawSafely) {
    FontRequest request = FaceRequest("ＭＳ Ｐ明朝", 13);
    request.italic = true;
    request.weight = 700;
    auto font = Font::Open(request);
    test_seed::ForEachSeed(1234, 1, [&](uint32_t seed) {
        std::mt19937 random(seed);
        for (int round = 0; round < 200; ++round) {
            std::string bytes(size_t(random() % 12), '\0');
            for (char& b : bytes) b = char(random());
            SIZE size = font->Measure(bytes);
            EXPECT_GE(size.cx, 0);
            Canvas canvas(std::max(size.cx, 1), size.cy);
            font->Draw(bytes, 0, 0, canvas.Target());
        }
    });
}

TEST(Font, IsOpenedOnceAndShared) {
    FontRequest request = FaceRequest("ＭＳ Ｐ明朝", 18);
    EXPECT_EQ(Font::Open(request).get(), Font::Open(request).get());
    request.italic = true;
    EXPECT_NE(Font::Open(request).get(), Font::Open(FaceRequest("ＭＳ Ｐ明朝", 18)).get());
}

}  // namespace
