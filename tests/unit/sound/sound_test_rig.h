// A sound device for one test on the virtual clock: the mixer installed as the process's
// device, a device registered for a made-up window, and everything it renders kept in
// `heard` (stereo 16-bit at 44100 Hz).
#pragma once

#include <cstdint>
#include <vector>

#include "platform/audio_mixer.h"
#include "platform/headless/headless_audio_output.h"
#include "platform/messages.h"
#include "platform/virtual_clock.h"

namespace sound_test {

class SoundTestRig {
public:
    SoundTestRig();
    ~SoundTestRig();

    WindowHandle Window() const;
    // Frames rendered so far; a sound started now is heard from this frame on.
    size_t FramesHeard() const { return heard.size() / 2; }
    void Advance(uint32_t ms) { clock.Advance(ms); }

    platform::VirtualClock clock{0};
    platform::AudioMixer mixer{44100};
    std::vector<int16_t> heard;

private:
    std::unique_ptr<platform::HeadlessAudioOutput> m_Output;
};

}  // namespace sound_test
