/*
 * Keeps one process-wide list of surfaces, each paired with an owner window, under one critical
 * section. Add replaces the owner of a surface already listed rather than adding it twice.
 * RestoreAll and ReleaseAll act only on one owner's entries and set m_Busy around their walk, so a
 * surface whose Restore or Release calls back into Add or Remove leaves the list as it is.
 */
#include "graphics/surface_registry.h"

#include <algorithm>

#include "app/critical_lock.h"

// Never destroyed: surfaces that outlive static destruction (globals) still unregister safely.
CSurfaceRegistry& CSurfaceRegistry::Get() {
    static CSurfaceRegistry* registry = new CSurfaceRegistry;
    return *registry;
}

void CSurfaceRegistry::Add(ISurface* surface, SurfaceOwner owner) {
    CCriticalLock lock(m_Lock);
    // A null surface is never listed.
    if (m_Busy || !surface) return;
    for (Entry& e : m_Entries) {
        if (e.surface == surface) {
            e.owner = owner;
            return;
        }
    }
    m_Entries.push_back(Entry{surface, owner});
}

void CSurfaceRegistry::Remove(ISurface* surface) {
    CCriticalLock lock(m_Lock);
    if (m_Busy) return;
    std::erase_if(m_Entries, [surface](const Entry& e) { return e.surface == surface; });
}

bool CSurfaceRegistry::Contains(const ISurface* surface) {
    CCriticalLock lock(m_Lock);
    return std::any_of(m_Entries.begin(), m_Entries.end(),
                       [surface](const Entry& e) { return e.surface == surface; });
}

void CSurfaceRegistry::RestoreAll(SurfaceOwner owner) {
    CCriticalLock lock(m_Lock);
    m_Busy = true;
    std::erase_if(m_Entries, [owner](Entry& e) {
        if (e.owner != owner) return false;
        if (e.surface->Restore()) {
            // A restored entry stays in the list, now under the owner the surface reports after
            // restoring.
            e.owner = e.surface->GetOwner();
            return false;
        }
        e.surface->Release();
        return true;
    });
    m_Busy = false;
}

void CSurfaceRegistry::ReleaseAll(SurfaceOwner owner) {
    CCriticalLock lock(m_Lock);
    m_Busy = true;
    std::erase_if(m_Entries, [owner](Entry& e) {
        if (e.owner != owner) return false;
        // The surface object is released and unlisted, but not deleted.
        e.surface->Release();
        return true;
    });
    m_Busy = false;
}
