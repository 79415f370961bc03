#include "view_picture.h"

#include <cstdio>

bool CViewPicture::Load(const std::string& fileName, int depth, bool colorKey) {
    if (!m_Picture.Load(fileName, depth)) return false;
    m_Picture.GetOwnSurface().SetColorKeyEnable(colorKey);
    const SIZE size = m_Picture.GetSize();
    if (!m_Checker.Create(size.cx, size.cy, depth)) return false;
    CSurface& checker = m_Checker.GetOwnSurface();
    constexpr int32_t kCell = 8;
    for (int32_t y = 0; y < size.cy; y += kCell) {
        for (int32_t x = 0; x < size.cx; x += kCell) {
            checker.Fill(((x + y) / kCell) % 2 ? 0x999999 : 0x666666, x, y, x + kCell, y + kCell);
        }
    }
    m_List.Add(&m_Checker, 0);
    m_List.Add(&m_Picture, 1);
    return true;
}

std::string CViewPicture::Describe() const {
    const ISurface* surface = m_Picture.GetSurface();
    const SIZE size = m_Picture.GetSize();
    char text[160];
    std::snprintf(text, sizeof(text), "%d x %d, %d bpp, %s", size.cx, size.cy, surface->GetBpp(),
                  surface->HasAlpha()           ? "alpha plane"
                  : surface->IsColorKeyEnable() ? "colour key (pure green)"
                                                : "opaque");
    return text;
}
