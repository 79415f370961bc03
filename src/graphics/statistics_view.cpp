#include "graphics/statistics_view.h"

CStatisticsView::CStatisticsView(CDirtySurface& backBuffer) : m_BackBuffer(backBuffer) {
    m_Font.SetFace(0);
    m_Font.SetHeight(12);
    m_Font.SetTextColor(MakeColorRef(255, 255, 255));
    m_Font.SetBackColor(MakeColorRef(0, 0, 0));
    // Opaque cells: each frame's text covers the last one without a redraw underneath.
    m_Font.SetTransparent(0);
}

SIZE CStatisticsView::DrawStatisticsText(const std::string& text) {
    SIZE size;
    m_Font.Measure(text, size.cx, size.cy);
    m_Font.DrawText(&m_BackBuffer, 0, 0, text);
    return size;
}
