/*
 * Holds one process-wide set of buffer options and combines its two fixed switches into the
 * platform capability flags that buffers request.
 */
#include "sound/sound_buffer_options.h"

#include "platform/audio_device.h"

CSoundBufferOptions& CSoundBufferOptions::Get() {
    static CSoundBufferOptions options;
    return options;
}

uint32_t CSoundBufferOptions::GetCaps() const {
    return (m_PanControl ? platform::kAudioCapsPan : 0u) |
           (m_FrequencyControl ? platform::kAudioCapsFrequency : 0u);
}
