/*
 * Keeps a locked flag; Lock succeeds only once pixels exist.
 */
#include "graphics/dib_surface.h"

bool CDIBSurface::Lock() {
    if (!IsCreated()) return false;
    m_Locked = true;
    return true;
}

void CDIBSurface::Unlock() {
    m_Locked = false;
}
