// CFontStyle: a font description (face, sizes, decorations, colours, line spacing) that
// measures and draws multi-line Shift-JIS text. The platform font is looked up for each
// use; the platform keeps opened fonts cached, so that is cheap.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/geometry.h"
#include "platform/text/font.h"

class ISurface;

class CFontStyle {
public:
    // Quality values as the game passes them; only the one-bit quality changes the drawing.
    static constexpr int32_t kQualityNonAntialiased = 3;
    static constexpr int32_t kQualityAntialiased = 4;

    CFontStyle();

    void SetFaceName(const std::string& sjisName) { m_FaceName = sjisName; }
    const std::string& GetFaceName() const { return m_FaceName; }
    // 0 "ＭＳ ゴシック", 1 "ＭＳ Ｐゴシック", 2 "ＭＳ 明朝", 3 "ＭＳ Ｐ明朝"; other kinds change
    // nothing.
    void SetFace(int kind);

    void SetWidth(int32_t width) { m_Width = width; }
    int32_t GetWidth() const { return m_Width; }
    void SetHeight(int32_t height) { m_Height = height; }
    int32_t GetHeight() const { return m_Height; }
    void SetWeight(int32_t weight) { m_Weight = weight; }
    int32_t GetWeight() const { return m_Weight; }
    // Kept for the description's sake: text is always drawn horizontally.
    void SetEscapement(int32_t escapement) { m_Escapement = escapement; }
    int32_t GetEscapement() const { return m_Escapement; }
    void SetItalic(uint8_t italic) { m_Italic = italic; }
    uint8_t GetItalic() const { return m_Italic; }
    void SetUnderline(uint8_t underline) { m_Underline = underline; }
    uint8_t GetUnderline() const { return m_Underline; }
    void SetStrikeOut(uint8_t strikeOut) { m_StrikeOut = strikeOut; }
    uint8_t GetStrikeOut() const { return m_StrikeOut; }
    void SetQuality(int32_t quality) { m_Quality = quality; }
    int32_t GetQuality() const { return m_Quality; }
    // Extra pixels between lines.
    void SetLineSpacing(int32_t spacing) { m_LineSpacing = spacing; }
    int32_t GetLineSpacing() const { return m_LineSpacing; }
    void SetTextColor(COLORREF color) { m_TextColor = color; }
    COLORREF GetTextColor() const { return m_TextColor; }
    void SetBackColor(COLORREF color) { m_BackColor = color; }
    COLORREF GetBackColor() const { return m_BackColor; }
    // Non-zero: the background is left as it is; zero: each line's cell is filled first.
    void SetTransparent(uint8_t transparent) { m_Transparent = transparent; }
    uint8_t GetTransparent() const { return m_Transparent; }

    // The platform font this description stands for.
    std::shared_ptr<const platform::Font> OpenFont() const;

    // Width of the widest line; height = lines x (line spacing + cell height). Lines end at
    // '\n'; carriage returns are dropped; a lead byte's second byte is never a separator.
    void Measure(const std::string& text, int32_t& width, int32_t& height) const;
    // Draws the text with its colours into the surface, lines starting at (x, y).
    bool DrawText(ISurface* target, int32_t x, int32_t y, const std::string& text) const;
    // Draws only the glyph coverage (white text on black, in effect), lines at (x, y).
    void DrawCoverage(const platform::CoverageBuffer& target, int32_t x, int32_t y,
                      const std::string& text) const;

    // The text cut into lines as Measure and the drawing see them.
    static std::vector<std::string> SplitLines(const std::string& text);

private:
    std::string m_FaceName;
    int32_t m_Width = 0;
    int32_t m_Height = 12;
    int32_t m_Weight = 0;
    int32_t m_Escapement = 0;
    uint8_t m_Italic = 0;
    uint8_t m_Underline = 0;
    uint8_t m_StrikeOut = 0;
    int32_t m_Quality = kQualityAntialiased;
    int32_t m_LineSpacing = 0;
    COLORREF m_TextColor = 0x000000;
    COLORREF m_BackColor = 0xFFFFFF;
    uint8_t m_Transparent = 0;
};
