// CDirtySurface: a surface handle that records every change made through it in a
// CDirtyRectList (the back buffer of the presentation is one). The list's bounds follow the
// surface's size.
#pragma once

#include "graphics/dirty_rect_list.h"
#include "graphics/surface.h"

class CDirtySurface : public CSurface {
public:
    CDirtyRectList& GetDirtyList() { return m_DirtyList; }

protected:
    void _OnChanged(const RECT& changed) override;

private:
    CDirtyRectList m_DirtyList;
    RECT m_Bounds{};  // the bounds last given to the list
};
