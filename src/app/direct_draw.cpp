/*
 * Implements the per-window DirectDraw record and its process-wide manager. CDirectDraw tracks
 * only whether it is in the exclusive level and passes mode switches to the host's full-screen
 * call, and its own lock guards its child list. The manager maps window handles to owned objects
 * under a separate lock and destroys each object after leaving that lock.
 */
#include "app/direct_draw.h"

#include <algorithm>

#include "app/critical_lock.h"
#include "platform/host.h"

CDirectDraw::~CDirectDraw() {
    // The desktop mode is restored first, because the switch to the normal level clears
    // m_Exclusive.
    if (m_Exclusive) {
        RestoreDisplayMode();
        SetCooperativeLevel(DDSCL_NORMAL | DDSCL_MULTITHREADED);
    }
    // A child that releases itself leaves the list: tell them from a copy, outside the lock.
    std::vector<IDirectDrawChild*> children;
    {
        CCriticalLock lock(m_Lock);
        children.swap(m_Children);
    }
    for (IDirectDrawChild* child : children) child->OnDirectDrawDestroyed();
}

bool CDirectDraw::SetCooperativeLevel(uint32_t flags) {
    // Only the DDSCL_FULLSCREEN bit counts; for example, DDSCL_NORMAL | DDSCL_MULTITHREADED leaves
    // the exclusive level. The call always reports success.
    m_Exclusive = (flags & DDSCL_FULLSCREEN) != 0;
    return true;
}

bool CDirectDraw::SetDisplayMode(int32_t width, int32_t height, int bitsPerPixel, int refresh) {
    if (!m_Exclusive) return false;
    // Width, height and refresh are not passed on; the host receives only the handle and the
    // depth.
    return platform::GetHost().SetFullScreen(m_HWnd, bitsPerPixel);
}

bool CDirectDraw::RestoreDisplayMode() {
    platform::Host& host = platform::GetHost();
    // Depth 0 returns the window to windowed mode; the call reports false without touching the
    // host once the window is gone.
    return host.IsWindow(m_HWnd) && host.SetFullScreen(m_HWnd, 0);
}

void CDirectDraw::AddChild(IDirectDrawChild* child) {
    CCriticalLock lock(m_Lock);
    if (std::find(m_Children.begin(), m_Children.end(), child) == m_Children.end())
        m_Children.push_back(child);
}

void CDirectDraw::RemoveChild(IDirectDrawChild* child) {
    CCriticalLock lock(m_Lock);
    std::erase(m_Children, child);
}

CDirectDrawManager& CDirectDrawManager::Get() {
    static CDirectDrawManager manager;
    return manager;
}

bool CDirectDrawManager::Create(WindowHandle window) {
    if (!window) return false;
    CCriticalLock lock(m_Lock);
    // try_emplace inserts an empty slot first, so a second Create for the same window finds that
    // slot and returns false without building a second object.
    auto [it, added] = m_Objects.try_emplace(window);
    if (!added) return false;
    it->second = std::make_unique<CDirectDraw>(window);
    return true;
}

CDirectDraw* CDirectDrawManager::Find(WindowHandle window) {
    CCriticalLock lock(m_Lock);
    auto it = m_Objects.find(window);
    return it == m_Objects.end() ? nullptr : it->second.get();
}

void CDirectDrawManager::Destroy(WindowHandle window) {
    std::unique_ptr<CDirectDraw> object;
    {
        CCriticalLock lock(m_Lock);
        auto it = m_Objects.find(window);
        if (it == m_Objects.end()) return;
        // Moving the object out before the erase keeps it alive until object goes out of scope at
        // the end of this function.
        object = std::move(it->second);
        m_Objects.erase(it);
    }
    // Destroyed outside the lock: its surfaces may look the manager up as they go.
}
