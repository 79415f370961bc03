#include "graphics/dirty_surface.h"

void CDirtySurface::_OnChanged(const RECT& changed) {
    // A picture of another size moves the bounds (the list installs them at its next Clear).
    const RECT whole = _Whole();
    if (!(whole == m_Bounds)) {
        m_Bounds = whole;
        m_DirtyList.SetBounds(whole.left, whole.top, whole.right, whole.bottom);
    }
    m_DirtyList.Add(changed);
}
