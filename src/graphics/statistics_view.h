// Shows the frame statistics on the back buffer: the text in a small white font on black
// at the top left, and the back buffer's dirty rectangles as the statistics' source.
#pragma once

#include "app/frame_statistics.h"
#include "graphics/dirty_surface.h"
#include "graphics/font_style.h"

class CStatisticsView : public IStatisticsView, public IDirtyRectSource {
public:
    explicit CStatisticsView(CDirtySurface& backBuffer);

    SIZE DrawStatisticsText(const std::string& text) override;

    int GetDirtyRectCount() override { return m_BackBuffer.GetDirtyList().GetCount(); }
    RECT GetDirtyRect(int index) override { return m_BackBuffer.GetDirtyList().GetRect(index); }
    void AddDirtyRect(const RECT& rect) override { m_BackBuffer.GetDirtyList().Add(rect); }

private:
    CDirtySurface& m_BackBuffer;
    CFontStyle m_Font;
};
