/*
 * Renders glyphs on demand from a stored template; replacing the template drops every cached
 * glyph.
 */
#include "graphics/glyph_cache.h"

#include <cstring>

void CGlyphCache::SetTemplate(const CFontStyle& font, COLORREF decorationColor,
                              int32_t decorationAlpha, int32_t shadowX, int32_t shadowY) {
    m_Font = font;
    m_DecorationColor = decorationColor;
    m_DecorationAlpha = decorationAlpha;
    m_ShadowX = shadowX;
    m_ShadowY = shadowY;
    m_Glyphs.clear();
}

std::shared_ptr<CTextSurface> CGlyphCache::Get(const std::string& character, int32_t style) {
    // The style's raw bytes form a fixed-size prefix, so one character in two styles gets two
    // keys.
    std::string key(sizeof(style), '\0');
    std::memcpy(key.data(), &style, sizeof(style));
    key += character;
    const auto found = m_Glyphs.find(key);
    if (found != m_Glyphs.end()) return found->second;

    auto glyph = std::make_shared<CTextSurface>();
    glyph->GetFontStyle() = m_Font;
    glyph->SetDecorationColor(m_DecorationColor);
    glyph->SetDecorationAlpha(m_DecorationAlpha);
    glyph->SetShadowOffset(m_ShadowX, m_ShadowY);
    // A failed render is stored as null too, so later requests return null without retrying.
    if (!glyph->Render(character, style)) glyph.reset();
    if (m_Glyphs.size() >= kMaxGlyphs) m_Glyphs.clear();
    m_Glyphs.emplace(std::move(key), glyph);
    return glyph;
}
