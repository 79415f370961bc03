// A sound device for one test on the virtual clock: the mixer installed as the process's
// device, a device registered for a made-up window, and everything it renders kept in
// `heard` (stereo 16-bit at 44100 Hz).
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/audio_mixer.h"
#include "platform/headless/headless_audio_output.h"
#include "platform/messages.h"
#include "platform/virtual_clock.h"
#include "sound_fixtures.h"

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

// Frames of the 44100 Hz stereo test sounds.
constexpr uint32_t Frames(uint32_t ms) {
    return ms * 441 / 10;
}

// A test that plays sounds on the rig and checks what was heard against `m_Samples`.
class HeardSoundTest : public ::testing::Test {
protected:
    // The heard frames from `at` equal the sound's frames from `from`, `count` of them.
    void ExpectHeard(size_t at, size_t from, size_t count) {
        ASSERT_GE(m_Rig.heard.size(), (at + count) * 2);
        ASSERT_LE((from + count) * 2, m_Samples.size());
        for (size_t i = 0; i < count * 2; ++i)
            ASSERT_EQ(m_Rig.heard[at * 2 + i], m_Samples[from * 2 + i]) << "frame " << i / 2;
    }
    void ExpectSilent(size_t at, size_t count) {
        ASSERT_GE(m_Rig.heard.size(), (at + count) * 2);
        for (size_t i = 0; i < count * 2; ++i) ASSERT_EQ(m_Rig.heard[at * 2 + i], 0) << i / 2;
    }

    SoundTestRig m_Rig;
    TempFolder m_Folder;
    std::vector<int16_t> m_Samples;
};

}  // namespace sound_test
