// CSurfaceRegistry: every surface created with auto-restore on, by owner window, so the
// presentation can restore or release them all when the display is lost.
#pragma once

#include <vector>

#include "app/critical_section.h"
#include "graphics/surface.h"

class CSurfaceRegistry {
public:
    static CSurfaceRegistry& Get();

    void Add(ISurface* surface, SurfaceOwner owner);
    void Remove(ISurface* surface);
    // Restores every surface of the owner; a surface that fails is released and dropped.
    void RestoreAll(SurfaceOwner owner);
    void ReleaseAll(SurfaceOwner owner);
    bool Contains(const ISurface* surface);

private:
    struct Entry {
        ISurface* surface;
        SurfaceOwner owner;
    };

    CCriticalSection m_Lock;
    std::vector<Entry> m_Entries;
    // Set while RestoreAll or ReleaseAll walks the list: Add and Remove do nothing then.
    bool m_Busy = false;
};
