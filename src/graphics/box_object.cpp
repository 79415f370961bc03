/*
 * Keeps a single filled rectangle and reports the area it covers to its dirty list whenever the
 * rectangle or colour changes. Draw fills only the part inside the requested area and then clears
 * that list.
 */
#include "graphics/box_object.h"

#include "graphics/surface.h"

void CBoxObject::Invalidate() {
    if (!m_Rect.IsEmpty()) m_DirtyList.Add(m_Rect);
}

void CBoxObject::Draw(CSurface* target, int32_t left, int32_t top, int32_t right, int32_t bottom) {
    RECT area;
    if (target && IntersectRect(area, m_Rect, RECT{left, top, right, bottom})) {
        target->Fill(m_Color, area.left, area.top, area.right, area.bottom);
    }
    m_DirtyList.Clear();
}

void CBoxObject::SetRect(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    const RECT rect{left, top, right, bottom};
    if (rect == m_Rect) return;
    // Both the old and the new rectangle are marked, so the area the box leaves is redrawn too.
    Invalidate();
    m_Rect = rect;
    m_Width = rect.Width();
    m_Height = rect.Height();
    Invalidate();
}

void CBoxObject::_SetPos(int32_t x, int32_t y) {
    SetRect(x, y, x + m_Width, y + m_Height);
}

void CBoxObject::_SetSize(int32_t width, int32_t height) {
    SetRect(m_Rect.left, m_Rect.top, m_Rect.left + width, m_Rect.top + height);
}

void CBoxObject::SetColor(COLORREF color) {
    if (color == m_Color) return;
    m_Color = color;
    Invalidate();
}
