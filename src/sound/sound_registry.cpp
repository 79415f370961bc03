/*
 * Keeps a locked list of device and sound pairs so that a device can close its own sounds.
 * Construction adds one entry, and destruction erases every entry holding that sound's pointer.
 */
#include "sound/sound_registry.h"

#include <algorithm>

#include "app/critical_lock.h"
#include "sound/wave_sound_ds.h"

CSoundRegistry& CSoundRegistry::Get() {
    static CSoundRegistry registry;
    return registry;
}

void CSoundRegistry::Add(CDirectSound* device, CWaveSoundDS* sound) {
    CCriticalLock lock(m_Lock);
    m_Sounds.emplace_back(device, sound);
}

void CSoundRegistry::Remove(CWaveSoundDS* sound) {
    CCriticalLock lock(m_Lock);
    std::erase_if(m_Sounds, [sound](const auto& entry) { return entry.second == sound; });
}

// Sounds are closed under the registry lock, and their entries stay in the list until each sound
// is destroyed.
void CSoundRegistry::CloseAll(CDirectSound* device) {
    CCriticalLock lock(m_Lock);
    for (const auto& [owner, sound] : m_Sounds) {
        if (owner == device) sound->Close();
    }
}
