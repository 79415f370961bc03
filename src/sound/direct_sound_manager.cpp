/*
 * Keeps one CDirectSound per window in a process-wide list guarded by one critical section.
 * Initialize refuses a second device for the same window and keeps only devices that found a
 * platform device. Finalize closes the window's sounds before it destroys the device they were
 * made on.
 */
#include "sound/direct_sound_manager.h"

#include <algorithm>

#include "app/critical_lock.h"
#include "sound/sound_registry.h"

CDirectSoundManager& CDirectSoundManager::Get() {
    static CDirectSoundManager manager;
    return manager;
}

bool CDirectSoundManager::Initialize(WindowHandle window, const platform::WaveFormat* format) {
    CCriticalLock lock(m_Lock);
    if (Find(window)) return false;
    auto device = std::make_unique<CDirectSound>(window, format);
    if (!device->IsInitialized()) return false;
    m_Devices.push_back(std::move(device));
    return true;
}

CDirectSound* CDirectSoundManager::Find(WindowHandle window) {
    CCriticalLock lock(m_Lock);
    for (const auto& device : m_Devices) {
        if (device->GetWindow() == window) return device.get();
    }
    return nullptr;
}

void CDirectSoundManager::Finalize(WindowHandle window) {
    CCriticalLock lock(m_Lock);
    CDirectSound* device = Find(window);
    if (!device) return;
    // Done before the erase, while the device these sounds point to still exists.
    CSoundRegistry::Get().CloseAll(device);
    std::erase_if(m_Devices, [device](const auto& entry) { return entry.get() == device; });
}
