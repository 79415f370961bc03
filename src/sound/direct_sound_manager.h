// The process's sound devices, at most one per window.
#pragma once

#include <memory>
#include <vector>

#include "app/critical_section.h"
#include "sound/direct_sound.h"

class CDirectSoundManager {
public:
    static CDirectSoundManager& Get();

    // False when the window already has a device or the device cannot be initialised.
    bool Initialize(WindowHandle window, const platform::WaveFormat* format);
    CDirectSound* Find(WindowHandle window);
    // Closes every sound of the window's device, then destroys the device.
    void Finalize(WindowHandle window);

private:
    CDirectSoundManager() = default;

    CCriticalSection m_Lock;
    std::vector<std::unique_ptr<CDirectSound>> m_Devices;
};
