#include "graphics/dirty_surface.h"

void CDirtySurface::_SetBounds() {
    const SIZE size = GetSize();
    m_DirtyList.SetBounds(0, 0, size.cx, size.cy);
}

bool CDirtySurface::Create(int32_t width, int32_t height, int bpp, bool flag) {
    if (!CSurface::Create(width, height, bpp, flag)) return false;
    _SetBounds();
    return true;
}

bool CDirtySurface::Load(const std::string& fileName, int bpp, bool flag) {
    if (!CSurface::Load(fileName, bpp, flag)) return false;
    _SetBounds();
    return true;
}

void CDirtySurface::Fill(COLORREF color) {
    CSurface::Fill(color);
    const SIZE size = GetSize();
    m_DirtyList.Add(0, 0, size.cx, size.cy);
}

void CDirtySurface::Fill(COLORREF color, int32_t left, int32_t top, int32_t right, int32_t bottom) {
    CSurface::Fill(color, left, top, right, bottom);
    m_DirtyList.Add(left, top, right, bottom);
}

void CDirtySurface::FillAlpha(uint8_t alpha) {
    CSurface::FillAlpha(alpha);
    const SIZE size = GetSize();
    m_DirtyList.Add(0, 0, size.cx, size.cy);
}

void CDirtySurface::FillAlpha(uint8_t alpha, int32_t left, int32_t top, int32_t right,
                              int32_t bottom) {
    CSurface::FillAlpha(alpha, left, top, right, bottom);
    m_DirtyList.Add(left, top, right, bottom);
}

void CDirtySurface::CopyAlpha(ISurface* source, int32_t dstLeft, int32_t dstTop, int32_t dstRight,
                              int32_t dstBottom, int32_t srcLeft, int32_t srcTop, int32_t srcRight,
                              int32_t srcBottom) {
    CSurface::CopyAlpha(source, dstLeft, dstTop, dstRight, dstBottom, srcLeft, srcTop, srcRight,
                        srcBottom);
    m_DirtyList.Add(dstLeft, dstTop, dstRight, dstBottom);
}
