// Scoped Lock/Unlock of a surface; Unlock runs only when Lock succeeded.
#pragma once

#include "graphics/surface.h"

class CSurfaceLock {
public:
    explicit CSurfaceLock(ISurface* surface)
        : m_Surface(surface), m_Locked(surface && surface->Lock()) {}
    ~CSurfaceLock() {
        if (m_Locked) m_Surface->Unlock();
    }
    CSurfaceLock(const CSurfaceLock&) = delete;
    CSurfaceLock& operator=(const CSurfaceLock&) = delete;

    bool IsLocked() const { return m_Locked; }
    explicit operator bool() const { return m_Locked; }

private:
    ISurface* m_Surface;
    bool m_Locked;
};
