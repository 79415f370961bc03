/*
 * Sets up one window's sound device: it fetches the platform audio device, then tries to give it
 * the wished output format through a primary buffer. Only a missing device counts as failure; a
 * refused format leaves the primary buffer null and the device playing in its own format.
 */
#include "sound/direct_sound.h"

#include "platform/log.h"

CDirectSound::CDirectSound(WindowHandle window, const platform::WaveFormat* format)
    : m_Window(window) {
    _Initialize(format);
}

CDirectSound::~CDirectSound() {
    m_Primary.reset();
}

platform::WaveFormat CDirectSound::DefaultFormat() {
    platform::WaveFormat format;
    format.formatTag = platform::kWaveFormatPcm;
    format.channels = 2;
    format.samplesPerSec = 44100;
    format.bitsPerSample = 16;
    // Two channels of two bytes give blockAlign 4, and 44100 × 4 gives avgBytesPerSec 176400.
    format.blockAlign = 4;
    format.avgBytesPerSec = 176400;
    return format;
}

bool CDirectSound::_Initialize(const platform::WaveFormat* format) {
    m_Device = platform::GetAudioDevice();
    if (!m_Device) {
        KLOG_WARN("no sound device: the game runs without sound");
        return false;
    }
    // The output format is a wish: when it cannot be set the device keeps its own.
    m_Primary = std::make_unique<CDirectSoundPrimaryBuffer>(this);
    if (!m_Primary->Create(format ? *format : DefaultFormat())) {
        KLOG_INFO("output format refused; the device keeps its own");
        m_Primary.reset();
    }
    return true;
}
