// CTextLabel: one line of text shown as a sprite (the speaker's name above a message). The
// text is rendered once when it is set; showing and hiding only change the opacity.
#pragma once

#include <string>

#include "graphics/sprite.h"
#include "graphics/text_surface.h"

class CTextLabel : public CSprite {
public:
    // Font height and text colour (a COLORREF) of the label; the text is drawn with an
    // outline.
    CTextLabel(int32_t height, COLORREF color);

    // Renders the text at (x, y); an empty text leaves the label empty. The opacity stays.
    void SetText(const std::string& text, int32_t x, int32_t y);
    const std::string& GetText() const { return m_Text; }

private:
    CTextSurface m_Surface;
    std::string m_Text;
};
