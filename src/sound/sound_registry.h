// Every device-bound sound of the process, so that a device can close its sounds before it
// goes away. Sounds add themselves when built and remove themselves when destroyed.
#pragma once

#include <utility>
#include <vector>

#include "app/critical_section.h"

class CDirectSound;
class CWaveSoundDS;

class CSoundRegistry {
public:
    static CSoundRegistry& Get();

    void Add(CDirectSound* device, CWaveSoundDS* sound);
    void Remove(CWaveSoundDS* sound);
    // Closes every sound registered for the device.
    void CloseAll(CDirectSound* device);

private:
    CSoundRegistry() = default;

    CCriticalSection m_Lock;
    std::vector<std::pair<CDirectSound*, CWaveSoundDS*>> m_Sounds;
};
