// The sound device of one window: the platform's audio device and the primary buffer that
// carries the output format.
#pragma once

#include <memory>

#include "platform/audio_device.h"
#include "platform/messages.h"
#include "sound/direct_sound_buffer.h"

class CDirectSound {
public:
    // Initialises at once with the output format (null: 44100 Hz, stereo, 16 bits).
    CDirectSound(WindowHandle window, const platform::WaveFormat* format);
    ~CDirectSound();
    CDirectSound(const CDirectSound&) = delete;
    CDirectSound& operator=(const CDirectSound&) = delete;

    bool IsInitialized() const { return m_Device != nullptr; }
    WindowHandle GetWindow() const { return m_Window; }
    // The platform device; null when initialisation failed.
    platform::AudioDevice* GetDevice() const { return m_Device; }
    CDirectSoundPrimaryBuffer* GetPrimaryBuffer() const { return m_Primary.get(); }

    static platform::WaveFormat DefaultFormat();

private:
    bool _Initialize(const platform::WaveFormat* format);

    WindowHandle m_Window;
    platform::AudioDevice* m_Device = nullptr;
    std::unique_ptr<CDirectSoundPrimaryBuffer> m_Primary;
};
