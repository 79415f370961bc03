// CDirtySurface: a surface handle that records every change made through it in a
// CDirtyRectList (the back buffer of the presentation is one).
#pragma once

#include "graphics/dirty_rect_list.h"
#include "graphics/surface.h"

class CDirtySurface : public CSurface {
public:
    bool Create(int32_t width, int32_t height, int bpp = 0, bool flag = false) override;
    bool Load(const std::string& fileName, int bpp = 0, bool flag = false) override;

    void Fill(COLORREF color) override;
    void Fill(COLORREF color, int32_t left, int32_t top, int32_t right, int32_t bottom) override;
    void FillAlpha(uint8_t alpha) override;
    void FillAlpha(uint8_t alpha, int32_t left, int32_t top, int32_t right,
                   int32_t bottom) override;
    void CopyAlpha(ISurface* source, int32_t dstLeft, int32_t dstTop, int32_t dstRight,
                   int32_t dstBottom, int32_t srcLeft, int32_t srcTop, int32_t srcRight,
                   int32_t srcBottom) override;

    void OnStretchDrawn(ISurface* source, const RECT& changed) override {
        m_DirtyList.Add(changed);
    }
    void OnBlitDrawn(ISurface* source, const RECT& changed) override { m_DirtyList.Add(changed); }
    void OnTransitionDrawn(ISurface* first, ISurface* second, const RECT& changed) override {
        m_DirtyList.Add(changed);
    }

    CDirtyRectList& GetDirtyList() { return m_DirtyList; }

private:
    void _SetBounds();

    CDirtyRectList m_DirtyList;
};
