/*
 * Makes a sprite pulse by shifting its base colour up and down along a sine table. Create and Load
 * record the base colour: the creation colour, or the centre pixel of a loaded picture. Update
 * advances the phase, computes the shown colour and marks the sprite dirty when that colour
 * differs from the one last filled. Draw fills the whole own surface with the shown colour before
 * drawing, so only the fill is seen once the pulse moves away from the base.
 */
#include "game/menus/pulse_picture.h"

#include <algorithm>

#include "graphics/sine_table.h"

namespace {

COLORREF ToColorRef(COLORVALUE value) {
    // Unpacks 0x00RRGGBB into red, green and blue for MakeColorRef.
    return MakeColorRef(uint8_t(value >> 16), uint8_t(value >> 8), uint8_t(value));
}

// Each of red, green and blue plus d, clamped to 0..255; the top byte is kept.
COLORVALUE Shift(COLORVALUE color, int d) {
    COLORVALUE result = color & 0xFF000000u;
    for (int shift = 0; shift <= 16; shift += 8) {
        const int channel = std::clamp(int((color >> shift) & 0xFF) + d, 0, 255);
        result |= COLORVALUE(channel) << shift;
    }
    return result;
}

}  // namespace

bool CPulsePicture::Create(int32_t width, int32_t height, COLORVALUE color, int bpp, bool flag) {
    if (!CSprite::Create(width, height, bpp, flag)) return false;
    // The new surface is filled once, and the same colour becomes base, shown and filled, so
    // nothing is redrawn until the pulse moves.
    GetOwnSurface().Fill(ToColorRef(color));
    _SetColor(color);
    return true;
}

bool CPulsePicture::Load(const std::string& fileName, int bpp, bool flag) {
    if (!CSprite::Load(fileName, bpp, flag)) return false;
    const SIZE size = GetOwnSurface().GetSize();
    // Example: a 604 × 120 picture takes its base colour from pixel (302, 60).
    _SetColor(GetOwnSurface().GetPixel(size.cx / 2, size.cy / 2) & 0xFFFFFF);
    return true;
}

void CPulsePicture::_SetColor(COLORVALUE color) {
    m_Base = m_Shown = m_Filled = color;
}

void CPulsePicture::Update() {
    // The phase moves by m_Speed each frame and wraps at kPhases.
    m_Phase = (m_Phase + m_Speed) % kPhases;
    // An arithmetic shift, as the table's negative half needs.
    const int d = int((int64_t(SineTableEntry(m_Phase)) * m_Amplitude) >> 16);
    m_Shown = Shift(m_Base, d);
    const int alpha = GetAlpha();
    // A picture whose alpha was 0 on this frame and the last one is not marked dirty, since a
    // colour change would not show.
    if (m_Shown != m_Filled && !(alpha == 0 && m_LastAlpha == 0)) Invalidate();
    m_LastAlpha = alpha;
}

void CPulsePicture::Draw(CSurface* target, int32_t left, int32_t top, int32_t right,
                         int32_t bottom) {
    // The fill happens lazily here. Recording it in m_Filled stops Update from marking the sprite
    // dirty again for the same colour.
    if (m_Shown != m_Filled && IsValid()) {
        GetOwnSurface().Fill(ToColorRef(m_Shown));
        m_Filled = m_Shown;
    }
    CSprite::Draw(target, left, top, right, bottom);
}
