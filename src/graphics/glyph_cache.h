// CGlyphCache: rendered characters kept for reuse. A text window lays every message out as
// one picture per character; most characters come back message after message, so each
// (character, style) is rendered once with the window's font and then shared by every cell
// that shows it. A full cache is emptied and starts again (cells keep what they hold).
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <unordered_map>

#include "graphics/text_surface.h"

class CGlyphCache {
public:
    static constexpr size_t kMaxGlyphs = 1024;

    // The font, colours and decoration every glyph is rendered with; changing it empties the
    // cache.
    void SetTemplate(const CFontStyle& font, COLORREF decorationColor, int32_t decorationAlpha,
                     int32_t shadowX, int32_t shadowY);
    const CFontStyle& GetFont() const { return m_Font; }

    // The character rendered in the style, or null when it cannot be rendered.
    std::shared_ptr<CTextSurface> Get(const std::string& character, int32_t style);
    void Clear() { m_Glyphs.clear(); }
    size_t GetCount() const { return m_Glyphs.size(); }

private:
    CFontStyle m_Font;
    COLORREF m_DecorationColor = 0;
    int32_t m_DecorationAlpha = 255;
    int32_t m_ShadowX = 2;
    int32_t m_ShadowY = 2;
    std::unordered_map<std::string, std::shared_ptr<CTextSurface>> m_Glyphs;
};
