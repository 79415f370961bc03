/*
 * Wraps an engine surface as a child of a DirectDraw object. Create registers it with its
 * DirectDraw object, Release unregisters it, and the pixels can be reached only between Lock and
 * Unlock.
 */
#include "graphics/direct_draw_surface.h"

#include "platform/log.h"

CDirectDrawSurface::~CDirectDrawSurface() {
    // The call is qualified, so the destructor runs this class's Release.
    CDirectDrawSurface::Release();
}

bool CDirectDrawSurface::Create(int32_t width, int32_t height, int bpp) {
    // Recreating first releases, which unlocks the surface and leaves the child list.
    Release();
    if (!m_DirectDraw) return false;
    // Outside the surface registry: the DirectDraw object, not the presenter, manages it.
    m_Pixels.SetPreferDirectDraw(false);
    m_Pixels.SetAutoRestore(false);
    m_Pixels.SetOwner(m_DirectDraw->GetHWnd());
    if (!m_Pixels.Create(width, height, bpp, false)) return false;
    m_DirectDraw->AddChild(this);
    return true;
}

void CDirectDrawSurface::Release() {
    if (m_Locked) Unlock();
    // Only a surface that was successfully created is registered, so only such a surface is
    // removed.
    if (m_Pixels.IsCreated() && m_DirectDraw) m_DirectDraw->RemoveChild(this);
    m_Pixels.Release();
}

void CDirectDrawSurface::OnDirectDrawDestroyed() {
    Release();
    m_DirectDraw = nullptr;
}

bool CDirectDrawSurface::Lock() {
    if (m_Locked) {
        // Only one lock may be held at a time; a second Lock fails and leaves the first one in
        // place.
        KLOG_DEBUG("Lock中に再度lockしようとしました");
        return false;
    }
    m_Locked = m_Pixels.Lock();
    return m_Locked;
}

bool CDirectDrawSurface::Unlock() {
    if (!m_Locked) return false;
    m_Pixels.Unlock();
    m_Locked = false;
    return true;
}

uint8_t* CDirectDrawSurface::GetBits() {
    return m_Locked ? m_Pixels.GetBits() : nullptr;
}

int32_t CDirectDrawSurface::GetPitch() const {
    return m_Locked ? m_Pixels.GetPitch() : 0;
}
