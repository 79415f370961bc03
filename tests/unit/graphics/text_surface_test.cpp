/*
 * Checks CFontStyle measuring and drawing, and CTextSurface rendering, by comparing pixel colours
 * and alpha coverage with reference renderings made by the same classes. AlphaOf flattens a
 * surface's alpha plane row by row. Coverage reads that plane back with every position outside it
 * read as zero, so shifted copies of a plain rendering can predict where shadow and outline ink
 * must land. TextFixture sets the height, white text and red decoration and turns auto-restore
 * off. The HeadlessText tests instead run on a host fixture at desktop depth and check a golden
 * CRC, re-rendering after a depth change, and Japanese glyphs in each face.
 */
#include "graphics/text_surface.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <vector>

#include "graphics/surface_registry.h"
#include "platform/text/encoding.h"
#include "unit/app/host_fixture.h"

namespace {

// Converts a UTF-8 literal with platform::Utf8ToSjis, the encoding the text APIs here take;
// failure messages convert back with SjisToUtf8 so they stay readable.
std::string Sjis(const char* utf8) {
    return platform::Utf8ToSjis(utf8);
}

// COLORREF constants keep red in the low byte, but GetPixel returns colour values with red in the
// high byte, so red decoration is later expected as 0xFF0000.
constexpr COLORREF kWhite = 0xFFFFFF;
constexpr COLORREF kRed = 0x0000FF;  // a colour reference: red in the low byte

// Coverage of a surface's alpha plane, row by row.
std::vector<uint8_t> AlphaOf(ISurface& surface) {
    // Row-major order, index y * width + x; Coverage::At relies on this layout.
    const SIZE size = surface.GetSize();
    std::vector<uint8_t> alpha;
    for (int32_t y = 0; y < size.cy; ++y)
        for (int32_t x = 0; x < size.cx; ++x) alpha.push_back(surface.GetAlpha(x, y));
    return alpha;
}

// The alpha of a reference rendering at (x, y), 0 outside.
struct Coverage {
    SIZE size{};
    std::vector<uint8_t> alpha;
    explicit Coverage(CTextSurface& surface) : size(surface.GetSize()), alpha(AlphaOf(surface)) {}
    uint8_t At(int32_t x, int32_t y) const {
        // Shifted lookups such as At(x - 2, y) run off the edges of the reference, and reading
        // zero there spares the callers any bounds checks.
        if (x < 0 || y < 0 || x >= size.cx || y >= size.cy) return 0;
        return alpha[size_t(y) * size_t(size.cx) + size_t(x)];
    }
};

// A text surface with a 12-pixel Gothic, white text and red decoration.
struct TextFixture {
    CTextSurface text;
    explicit TextFixture(int32_t height = 12) {
        // The HeadlessText tests leave auto-restore on and check the surface registry; these
        // fixture surfaces turn it off.
        text.SetAutoRestore(false);
        text.GetFontStyle().SetHeight(height);
        text.GetFontStyle().SetTextColor(kWhite);
        text.SetDecorationColor(kRed);
    }
};

TEST(FontStyle, MeasuresLinesWithSpacing) {
    CFontStyle style;
    style.SetHeight(12);
    style.SetLineSpacing(4);
    int32_t abWidth = 0, lineHeight = 0;
    style.Measure("AB", abWidth, lineHeight);
    EXPECT_EQ(abWidth, 12);
    // At height 12 each single-byte character measures 6, so "AB" is 12 wide; line height is
    // spacing plus height, 4 + 12 = 16, so two lines measure 32 below.
    EXPECT_EQ(lineHeight, 4 + 12);

    struct Case {
        std::string text;
        int32_t width, height;
    } cases[] = {
        {"AB\nC", abWidth, 2 * 16},
        {"A\rB", abWidth, 16},  // a lone carriage return is dropped
        {"\x81\x0A"
         "A",
         0, 16},                         // 0x0A as a trail byte does not end the line
        {"\x83\x5C\n\x83\x5C", 12, 32},  // 0x5C as a trail byte is part of the character
        {"C\r\n", 6, 32},
    };
    for (const Case& c : cases) {
        int32_t w = 0, h = 0;
        style.Measure(c.text, w, h);
        // A zero width in the table means only the height is checked.
        if (c.width) {
            EXPECT_EQ(w, c.width) << platform::SjisToUtf8(c.text);
        }
        EXPECT_EQ(h, c.height) << platform::SjisToUtf8(c.text);
    }
    // SplitLines agrees with Measure: the two-byte character is not split at its second byte, so
    // there is one line.
    EXPECT_EQ(CFontStyle::SplitLines("\x81\x0A"
                                     "A")
                  .size(),
              1u);
}

TEST(FontStyle, FacePresetsAndDrawing) {
    CFontStyle style;
    style.SetFace(2);
    EXPECT_EQ(platform::SjisToUtf8(style.GetFaceName()), "ＭＳ 明朝");
    // SetFace(2) picks a preset; a kind outside the presets keeps the previous face name.
    style.SetFace(7);  // unknown kinds leave the face alone
    EXPECT_EQ(platform::SjisToUtf8(style.GetFaceName()), "ＭＳ 明朝");

    CSurface target;
    ASSERT_TRUE(target.Create(40, 20, 24));
    // Green fill, so any pixel DrawText leaves alone is still recognisable afterwards.
    target.Fill(0x00FF00);
    style.SetHeight(16);
    style.SetTextColor(kRed);
    style.SetBackColor(0xFF0000);  // blue
    const std::string block = Sjis("■");
    EXPECT_TRUE(style.DrawText(&target, 2, 2, block));
    int32_t w = 0, h = 0;
    style.Measure(block, w, h);
    // Opaque: the cell is the background colour, the glyph red, outside untouched.
    EXPECT_EQ(target.GetPixel(2, 2), 0x0000FFu);
    EXPECT_EQ(target.GetPixel(0, 0), 0x00FF00u);
    bool red = false;
    // Scans the whole middle row of the measured cell for one red pixel, so the test does not
    // depend on where inside the cell the glyph sits.
    for (int32_t x = 2; x < 2 + w; ++x) red |= target.GetPixel(x, 2 + h / 2) == 0xFF0000u;
    EXPECT_TRUE(red);

    // In transparent mode the cell background is not painted, so the green fill survives at the
    // cell's corner.
    style.SetTransparent(1);
    target.Fill(0x00FF00);
    style.DrawText(&target, 2, 2, block);
    EXPECT_EQ(target.GetPixel(2, 2), 0x00FF00u);
}

TEST(TextSurface, PlainAndSupersampledStyles) {
    // Styles 0, 1 and 2 give supersampling factors 1, 2 and 4 (1 << style), all reducing to the
    // same 12 x 12 size.
    for (int32_t style : {0, 1, 2}) {
        TextFixture f;
        ASSERT_TRUE(f.text.Render("AB", style, 32)) << style;
        EXPECT_EQ(f.text.GetSize(), (SIZE{12, 12}));
        EXPECT_EQ(f.text.GetMargin(), (SIZE{0, 0}));
        EXPECT_EQ(f.text.GetFormat(), CTextSurface::kKindText + 4 * 3 + 2);
        EXPECT_EQ(f.text.GetStyle(), style);
        EXPECT_EQ(f.text.GetPixel(5, 5), 0xFFFFFFu);

        // The coverage is the font at factor x the size, averaged over factor x factor blocks.
        const int factor = 1 << style;
        CFontStyle big = f.text.GetFontStyle();
        big.SetHeight(12 * factor);
        // One byte per pixel of the enlarged rendering: (12 * factor) squared, which is 144 *
        // factor * factor.
        std::vector<uint8_t> scratch(size_t(144 * factor * factor), 0);
        big.DrawCoverage({scratch.data(), 12 * factor, 12 * factor, 12 * factor}, 0, 0, "AB");
        std::vector<uint8_t> expected;
        for (int y = 0; y < 12; ++y)
            for (int x = 0; x < 12; ++x) {
                int sum = 0;
                for (int dy = 0; dy < factor; ++dy)
                    for (int dx = 0; dx < factor; ++dx)
                        sum += scratch[size_t((y * factor + dy) * 12 * factor + x * factor + dx)];
                // Integer division truncates: at factor 2 a block summing to 510 gives 127, and
                // the surface must round the same way.
                expected.push_back(uint8_t(sum / (factor * factor)));
            }
        EXPECT_EQ(AlphaOf(f.text), expected) << style;
    }
}

TEST(TextSurface, ShadowWithNegativeOffset) {
    TextFixture reference(22);
    ASSERT_TRUE(reference.text.Render(Sjis("影"), 0, 32));
    const Coverage base(reference.text);

    TextFixture f(22);
    // A negative x offset moves the text right instead of extending to the left: the size grows by
    // 2 and 3 and the margin is (2, 3).
    f.text.SetShadowOffset(-2, 3);
    ASSERT_TRUE(f.text.Render(Sjis("影"), 3, 32));
    EXPECT_EQ(f.text.GetSize(), (SIZE{base.size.cx + 2, base.size.cy + 3}));
    EXPECT_EQ(f.text.GetMargin(), (SIZE{2, 3}));
    int textPixels = 0, shadowPixels = 0;
    for (int32_t y = 0; y < base.size.cy + 3; ++y) {
        for (int32_t x = 0; x < base.size.cx + 2; ++x) {
            // The text lands 2 pixels right of the reference and the shadow 3 pixels below it;
            // partly covered pixels match no branch and are skipped.
            const uint8_t text = base.At(x - 2, y), shadow = base.At(x, y - 3);
            if (text == 255) {
                ++textPixels;
                EXPECT_EQ(f.text.GetPixel(x, y), 0xFFFFFFu) << x << "," << y;
                EXPECT_EQ(f.text.GetAlpha(x, y), 255);
            } else if (text == 0 && shadow == 255) {
                ++shadowPixels;
                EXPECT_EQ(f.text.GetPixel(x, y), 0xFF0000u)
                    << x << "," << y;  // red as a colour value
                EXPECT_EQ(f.text.GetAlpha(x, y), 255);
            } else if (text == 0 && shadow == 0) {
                EXPECT_EQ(f.text.GetAlpha(x, y), 0) << x << "," << y;
            }
        }
    }
    // More than 10 pixels of each kind prove the comparison above did not pass on an empty
    // rendering.
    EXPECT_GT(textPixels, 10);
    EXPECT_GT(shadowPixels, 10);
}

TEST(TextSurface, OutlineSides) {
    TextFixture reference;
    ASSERT_TRUE(reference.text.Render(Sjis("縁"), 0, 32));
    const Coverage base(reference.text);
    // Each point is where a copy of the glyph lands when the text sits at (1, 1): left is one
    // pixel left of the text, right one pixel right, and so on.
    const POINT left{0, 1}, top{1, 0}, bottom{1, 2}, right{2, 1};
    struct Case {
        int32_t style;
        std::vector<POINT> sides;
    } cases[] = {
        {6, {left, top, bottom, right}}, {1106, {left, bottom, right}}, {1206, {left, top, right}},
        {1306, {top, bottom, right}},    {1406, {left, top, bottom}},   {1506, {left, right}},
        {1606, {top, bottom}},
    };
    for (const Case& c : cases) {
        TextFixture f;
        ASSERT_TRUE(f.text.Render(Sjis("縁"), c.style, 32)) << c.style;
        EXPECT_EQ(f.text.GetSize(), (SIZE{base.size.cx + 2, base.size.cy + 2}));
        EXPECT_EQ(f.text.GetMargin(), (SIZE{2, 2}));
        int mismatches = 0;
        for (int32_t y = 0; y < base.size.cy + 2; ++y) {
            for (int32_t x = 0; x < base.size.cx + 2; ++x) {
                const uint8_t text = base.At(x - 1, y - 1);
                uint8_t decoration = 0;
                for (POINT side : c.sides)
                    decoration = std::max(decoration, base.At(x - side.x, y - side.y));
                // Ink exactly where the text or a drawn side covers, and nothing from the others.
                mismatches += (f.text.GetAlpha(x, y) != 0) != (text != 0 || decoration != 0);
                if (text == 255) mismatches += f.text.GetPixel(x, y) != 0xFFFFFFu;
                // Colour is checked only where the text is absent and a side fully covers the
                // pixel, so the red there comes from the decoration alone.
                if (text == 0 && decoration == 255)
                    mismatches += f.text.GetPixel(x, y) != 0xFF0000u;
            }
        }
        EXPECT_EQ(mismatches, 0) << c.style;
    }
}

TEST(TextSurface, SetColorKeepsTheAlphaPlane) {
    TextFixture f;
    ASSERT_TRUE(f.text.Render(Sjis("色"), 8, 32));
    const std::vector<uint8_t> before = AlphaOf(f.text);
    // SetColor recolours the rendered surface and the font's text colour but leaves the coverage
    // computed by Render unchanged.
    f.text.SetColor(0x00FF00);
    EXPECT_EQ(f.text.GetColor(), 0x00FF00u);
    EXPECT_EQ(f.text.GetFontStyle().GetTextColor(), 0x00FF00u);
    EXPECT_EQ(AlphaOf(f.text), before);
    EXPECT_EQ(f.text.GetPixel(3, 3), 0x00FF00u);
}

TEST(TextSurface, FailuresLeaveItEmpty) {
    TextFixture f;
    for (int32_t style : {-1, 9, 106, 1105, 1109, 1706, 1000}) {
        // A valid render comes first each time, so the checks below prove that a failing Render
        // also clears the earlier result.
        ASSERT_TRUE(f.text.Render("A", 0, 32));
        EXPECT_FALSE(f.text.Render("A", style, 32)) << style;
        EXPECT_FALSE(f.text.IsCreated());
        EXPECT_EQ(f.text.GetFormat(), -1);
        EXPECT_EQ(f.text.GetText(), "");
    }
    // Empty text fails, and so does text that holds only a line break.
    EXPECT_FALSE(f.text.Render("", 0, 32));
    EXPECT_FALSE(f.text.Render("\r\n", 8, 32));
    // A text surface cannot be created or loaded as a plain picture; both calls return false.
    EXPECT_FALSE(f.text.Create(10, 10, 32, false));
    EXPECT_FALSE(f.text.Load("bg\\a.bmp", 32, false));
    // Decoration alpha is clamped to 0..255: 300 becomes 255 and -5 becomes 0.
    f.text.SetDecorationAlpha(300);
    EXPECT_EQ(f.text.GetDecorationAlpha(), 255);
    f.text.SetDecorationAlpha(-5);
    EXPECT_EQ(f.text.GetDecorationAlpha(), 0);
}

// Rendering at the desktop depth (32 bits) on the headless host.
class HeadlessText : public HostFixture {};

TEST_F(HeadlessText, GoldenStyle8) {
    CTextSurface text;
    text.GetFontStyle().SetHeight(22);
    text.GetFontStyle().SetTextColor(kWhite);
    text.SetDecorationColor(0x402010);
    ASSERT_TRUE(text.Render(Sjis("吾輩は猫である。名前はまだ無い。"), 8));
    // Sixteen two-byte characters, each 22 wide at height 22, plus 2 pixels that style 8 adds; the
    // height is 22 + 2.
    EXPECT_EQ(text.GetSize(), (SIZE{16 * 22 + 2, 24}));
    uLong crc = crc32(0, nullptr, 0);
    for (int32_t y = 0; y < 24; ++y)
        for (int32_t x = 0; x < 16 * 22 + 2; ++x) {
            // Alpha goes into the top byte so the CRC covers colour and coverage together.
            const uint32_t pixel = text.GetPixel(x, y) | uint32_t(text.GetAlpha(x, y)) << 24;
            // The CRC runs over each 32-bit value's bytes in memory order, so the expected value
            // assumes the host's byte order.
            crc = crc32(crc, reinterpret_cast<const Bytef*>(&pixel), 4);
        }
    // Changes when the glyph rasterisation, the supersampling or the outline composition
    // changes; look at the result before taking a new value.
    EXPECT_EQ(crc, 764190641u);
}

TEST_F(HeadlessText, RestoreRendersAgainAtTheNewDepth) {
    CTextSurface text;
    text.GetFontStyle().SetHeight(22);
    ASSERT_TRUE(text.Render(Sjis("復元"), 5));
    // With auto-restore left on, Render adds the surface to the registry.
    EXPECT_TRUE(CSurfaceRegistry::Get().Contains(&text));
    const std::vector<uint8_t> alpha = AlphaOf(text);
    m_Host.SetDesktopBitsPerPixel(16);
    // RestoreAll renders the surface again at the new 16-bit depth; the style and the alpha plane
    // must come out unchanged.
    CSurfaceRegistry::Get().RestoreAll(text.GetOwner());
    EXPECT_EQ(text.GetBpp(), 16);
    EXPECT_EQ(text.GetStyle(), 5);
    EXPECT_EQ(AlphaOf(text), alpha);
    text.Release();
    EXPECT_FALSE(CSurfaceRegistry::Get().Contains(&text));
    // After Release the surface has left the registry and has no text to restore from, so Restore
    // fails.
    EXPECT_FALSE(text.Restore());
}

TEST_F(HeadlessText, JapaneseInEveryFace) {
    for (int face = 0; face < 4; ++face) {
        CTextSurface text;
        text.GetFontStyle().SetFace(face);
        text.GetFontStyle().SetHeight(22);
        ASSERT_TRUE(text.Render(Sjis("かな漢字"), 2)) << face;
        const std::vector<uint8_t> alpha = AlphaOf(text);
        const SIZE size = text.GetSize();
        // Each of the four characters leaves ink in its quarter.
        for (int k = 0; k < 4; ++k) {
            int ink = 0;
            for (int32_t y = 0; y < size.cy; ++y)
                for (int32_t x = k * size.cx / 4; x < (k + 1) * size.cx / 4; ++x)
                    ink += alpha[size_t(y * size.cx + x)] > 64;
            EXPECT_GT(ink, 10) << "face " << face << " char " << k;
        }
    }
}

}  // namespace
