// The software mixer behind the sound device: it keeps every secondary buffer, and each call
// of Render takes the next frames of every playing buffer (resampled to the output rate,
// scaled by volume and pan), adds them and clips the sum to 16 bits. Nothing else moves the
// buffers' cursors, so a backend that pulls Render in real time (SDL) or in virtual time
// (headless) decides how fast sound plays.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/audio_device.h"

namespace platform {

struct MixerCore;

class AudioMixer final : public AudioDevice {
public:
    static constexpr uint32_t kOutputChannels = 2;

    explicit AudioMixer(uint32_t outputRate = 44100);
    ~AudioMixer() override;
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    uint32_t OutputRate() const;

    // Writes `frames` interleaved stereo 16-bit frames at the output rate.
    void Render(int16_t* out, uint32_t frames);

    // The speech channel, beside the buffers: mono 16-bit samples at `rate` played once at
    // `volume` (hundredths of a dB), replacing whatever it was saying. While it speaks every
    // other sound is lowered by kSpeechDuck, so the words stay clear over the music.
    static constexpr int32_t kSpeechDuck = -1200;
    void Speak(std::vector<int16_t> samples, uint32_t rate, int32_t volume);
    void StopSpeaking();
    bool IsSpeaking() const;

    std::unique_ptr<AudioBuffer> CreateBuffer(const WaveFormat& format, uint32_t bytes,
                                              uint32_t caps) override;
    std::unique_ptr<AudioBuffer> CreatePrimaryBuffer() override;
    void MarkAllLost() override;

private:
    std::shared_ptr<MixerCore> m_Core;
};

// Linear gain for an attenuation in hundredths of a decibel, 16.16 fixed point:
// 0 gives 65536 (unity), -10000 or less gives 0 (silence).
int32_t AttenuationToGain(int32_t hundredthsDb);

}  // namespace platform
