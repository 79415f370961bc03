// Plays the mixer through SDL's audio device: SDL's audio thread pulls each block from
// AudioMixer::Render, so buffers advance in real time. Any SDL audio driver works, the
// "disk" driver included (SDL_AUDIODRIVER=disk writes the raw output to a file).
#pragma once

#include <cstdint>

#include "platform/audio_mixer.h"

namespace platform {

class SdlAudioOutput {
public:
    explicit SdlAudioOutput(AudioMixer& mixer) : m_Mixer(mixer) {}
    ~SdlAudioOutput() { Close(); }
    SdlAudioOutput(const SdlAudioOutput&) = delete;
    SdlAudioOutput& operator=(const SdlAudioOutput&) = delete;

    // Opens the default output at the mixer's rate, stereo 16-bit (SDL converts when the
    // hardware wants something else) and starts pulling. False (and a log line) on failure.
    bool Open();
    void Close();
    bool IsOpen() const { return m_Device != 0; }

private:
    static void _Callback(void* user, uint8_t* stream, int bytes);

    AudioMixer& m_Mixer;
    uint32_t m_Device = 0;
};

}  // namespace platform
