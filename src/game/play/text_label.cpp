/*
 * Renders one line of text once into its own surface and shows that surface as this sprite.
 */
#include "game/play/text_label.h"

namespace {

// Outline over 4 x 4 supersampling, as the message text.
constexpr int32_t kLabelStyle = 8;

}  // namespace

CTextLabel::CTextLabel(int32_t height, COLORREF color) {
    m_Surface.GetFontStyle().SetHeight(height);
    m_Surface.GetFontStyle().SetTextColor(color);
}

void CTextLabel::SetText(const std::string& text, int32_t x, int32_t y) {
    // Opacity is saved first and restored last, around Attach, Release and SetPos.
    const int alpha = GetAlpha();
    m_Text = text;
    if (!text.empty() && m_Surface.Render(text, kLabelStyle)) {
        Attach(&m_Surface);
    } else {
        Release();
        m_Surface.Release();
    }
    SetPos(x, y);
    SetAlpha(alpha);
}
