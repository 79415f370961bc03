/*
 * Turns the style's fields into a platform font request for each use and shares one line splitter
 * among measuring and drawing. DrawText renders each line's glyph coverage into a buffer clipped
 * to the surface. It then blends the text colour over the existing pixels by that coverage,
 * filling the line's cell with the back colour first unless transparent. DrawCoverage leaves the
 * coverage in the caller's buffer.
 */
#include "graphics/font_style.h"

#include <algorithm>

#include "graphics/pixel_format.h"
#include "graphics/surface.h"
#include "platform/text/encoding.h"

namespace {

// The four face presets, in Shift-JIS.
const char* const kFaces[] = {
    "\x82\x6C\x82\x72\x20\x83\x53\x83\x56\x83\x62\x83\x4E",          // ＭＳ ゴシック
    "\x82\x6C\x82\x72\x20\x82\x6F\x83\x53\x83\x56\x83\x62\x83\x4E",  // ＭＳ Ｐゴシック
    "\x82\x6C\x82\x72\x20\x96\xBE\x92\xA9",                          // ＭＳ 明朝
    "\x82\x6C\x82\x72\x20\x82\x6F\x96\xBE\x92\xA9",                  // ＭＳ Ｐ明朝
};

// Rounded blend on the 0..255 scale: coverage 255 gives fore, 0 gives back; fore 255, back 0,
// coverage 128 gives (32640 + 127) / 255 = 128.
uint8_t Mix(uint8_t fore, uint8_t back, uint8_t coverage) {
    return uint8_t((fore * coverage + back * (255 - coverage) + 127) / 255);
}

}  // namespace

CFontStyle::CFontStyle() : m_FaceName(kFaces[0]) {}

void CFontStyle::SetFace(int kind) {
    if (kind >= 0 && kind < int(std::size(kFaces))) m_FaceName = kFaces[kind];
}

std::shared_ptr<const platform::Font> CFontStyle::OpenFont() const {
    platform::FontRequest request;
    request.face = m_FaceName;
    request.height = m_Height;
    request.width = m_Width;
    request.weight = m_Weight;
    request.italic = m_Italic != 0;
    request.underline = m_Underline != 0;
    request.strikeOut = m_StrikeOut != 0;
    // Font smoothing is always on here; only the explicit one-bit quality turns it off.
    request.antialiased = m_Quality != kQualityNonAntialiased;
    return platform::Font::Open(request);
}

std::vector<std::string> CFontStyle::SplitLines(const std::string& text) {
    // Starts with one empty line, so empty text gives one line and a trailing '\n' adds an empty
    // last line.
    std::vector<std::string> lines(1);
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // A lead byte takes the next byte with it whatever its value; a lead byte in the last
        // position is kept as a plain byte.
        if (platform::IsSjisLeadByte(static_cast<unsigned char>(c)) && i + 1 < text.size()) {
            lines.back() += c;
            lines.back() += text[++i];
        } else if (c == '\n') {
            lines.emplace_back();
        } else if (c != '\r') {
            lines.back() += c;
        }
    }
    return lines;
}

void CFontStyle::Measure(const std::string& text, int32_t& width, int32_t& height) const {
    const auto font = OpenFont();
    const std::vector<std::string> lines = SplitLines(text);
    width = 0;
    for (const std::string& line : lines) width = std::max(width, font->Measure(line).cx);
    // Example: three lines, spacing 2 and cell height 16 give 54.
    height = int32_t(lines.size()) * (m_LineSpacing + font->Metrics().height);
}

void CFontStyle::DrawCoverage(const platform::CoverageBuffer& target, int32_t x, int32_t y,
                              const std::string& text) const {
    const auto font = OpenFont();
    for (const std::string& line : SplitLines(text)) {
        font->Draw(line, x, y, target);
        y += m_LineSpacing + font->Metrics().height;
    }
}

bool CFontStyle::DrawText(ISurface* target, int32_t x, int32_t y, const std::string& text) const {
    // A null or uncreated target draws nothing yet still returns true.
    if (!target || !target->IsCreated()) return true;
    const auto font = OpenFont();
    const SIZE size = target->GetSize();
    const RECT bounds{0, 0, size.cx, size.cy};
    const COLORVALUE fore = ColorRefToValue(m_TextColor);
    std::vector<uint8_t> coverage;
    for (const std::string& line : SplitLines(text)) {
        const SIZE extent = font->Measure(line);
        // The fill covers the measured cell only, without the extra em of room.
        if (!m_Transparent) target->Fill(m_BackColor, x, y, x + extent.cx, y + extent.cy);
        // Slanted glyphs may reach past the advance: leave them an em of room.
        RECT area;
        if (IntersectRect(area, RECT{x, y, x + extent.cx + font->Metrics().emHeight, y + extent.cy},
                          bounds)) {
            const int32_t w = area.Width(), h = area.Height();
            coverage.assign(size_t(w) * size_t(h), 0);
            // The buffer is just the visible part; shifting the line by area.left and area.top
            // makes the buffer's origin the area's corner.
            font->Draw(line, x - area.left, y - area.top, {coverage.data(), w, h, w});
            for (int32_t py = 0; py < h; ++py) {
                for (int32_t px = 0; px < w; ++px) {
                    const uint8_t c = coverage[size_t(py) * size_t(w) + size_t(px)];
                    if (c == 0) continue;
                    const COLORVALUE back = target->GetPixel(area.left + px, area.top + py);
                    // Each 8-bit channel (bits 16-23, 8-15, 0-7) is blended separately;
                    // zero-coverage pixels were skipped above.
                    const COLORVALUE mixed =
                        COLORVALUE(Mix(uint8_t(fore >> 16), uint8_t(back >> 16), c)) << 16 |
                        COLORVALUE(Mix(uint8_t(fore >> 8), uint8_t(back >> 8), c)) << 8 |
                        Mix(uint8_t(fore), uint8_t(back), c);
                    target->SetPixel(area.left + px, area.top + py, mixed);
                }
            }
        }
        // Here the line advances by its measured height, where Measure and DrawCoverage use the
        // font's cell height.
        y += m_LineSpacing + extent.cy;
    }
    return true;
}
