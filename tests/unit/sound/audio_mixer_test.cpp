/*
 * Tests the software AudioMixer. Buffers are made by CreateBuffer, filled through Lock and Unlock,
 * started with Play, and Render mixes every playing buffer into interleaved 16-bit stereo frames.
 * The cases check volume and pan gains, adding with clipping, looping, resampling with
 * interpolation, the play and write cursors, the lost state, and the checks on regions and
 * formats. A headless output renders by a virtual clock into a WAV file, and a speech channel
 * lowers the other sounds while it speaks. Noise gives the same samples on every call, so inputs
 * can be compared exactly with the output.
 */
#include "platform/audio_mixer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/headless/headless_audio_output.h"
#include "platform/virtual_clock.h"

namespace {

using platform::AudioBuffer;
using platform::AudioMixer;
using platform::AudioResult;
using platform::WaveFormat;

// 16-bit stereo gives blockAlign 2 * 16 / 8 = 4 bytes per frame and 44100 * 4 = 176400 bytes a
// second.
WaveFormat Pcm(uint16_t channels, uint32_t rate, uint16_t bits) {
    WaveFormat f;
    f.formatTag = platform::kWaveFormatPcm;
    f.channels = channels;
    f.samplesPerSec = rate;
    f.bitsPerSample = bits;
    f.blockAlign = uint16_t(channels * bits / 8);
    f.avgBytesPerSec = rate * f.blockAlign;
    return f;
}

// Stores samples into the whole buffer through Lock/Unlock.
void Fill(AudioBuffer& buffer, const void* bytes, uint32_t size) {
    void *p1, *p2;
    uint32_t s1, s2;
    // A lock from offset 0 does not wrap, so only the first region is filled. The ASSERTs end only
    // this helper, not the test.
    ASSERT_EQ(buffer.Lock(0, size, &p1, &s1, &p2, &s2), AudioResult::Ok);
    std::memcpy(p1, bytes, s1);
    ASSERT_TRUE(buffer.Unlock(p1, s1, p2, s2));
}

std::unique_ptr<AudioBuffer> MakeStereo16(AudioMixer& mixer, const std::vector<int16_t>& samples,
                                          uint32_t caps = platform::kAudioCapsPan) {
    // The size is in bytes, two for each int16 sample.
    auto buffer = mixer.CreateBuffer(Pcm(2, 44100, 16), uint32_t(samples.size() * 2), caps);
    if (buffer) Fill(*buffer, samples.data(), uint32_t(samples.size() * 2));
    return buffer;
}

// A linear congruential generator with a fixed seed; bits 8 and up of its state are spread over
// -amplitude to +amplitude.
std::vector<int16_t> Noise(size_t count, int amplitude = 30000) {
    std::vector<int16_t> out(count);
    uint32_t seed = 12345;
    for (auto& s : out) {
        seed = seed * 1103515245u + 12345u;
        s = int16_t(int((seed >> 8) % uint32_t(2 * amplitude + 1)) - amplitude);
    }
    return out;
}

std::vector<int16_t> Render(AudioMixer& mixer, uint32_t frames) {
    std::vector<int16_t> out(size_t(frames) * 2);
    mixer.Render(out.data(), frames);
    return out;
}

// 1000 frames are rendered into 1200: the first 2000 samples match exactly, the rest are silent,
// and the status reads 0 once the sound has ended.
TEST(AudioMixerTest, FullVolumeOneShotComesOutUnchangedThenStops) {
    AudioMixer mixer;
    const auto samples = Noise(2 * 1000);
    auto buffer = MakeStereo16(mixer, samples);
    ASSERT_EQ(buffer->Play(false), AudioResult::Ok);
    const auto out = Render(mixer, 1200);
    EXPECT_TRUE(std::equal(samples.begin(), samples.end(), out.begin()));
    EXPECT_TRUE(std::all_of(out.begin() + 2000, out.end(), [](int16_t s) { return s == 0; }));
    uint32_t status = 0;
    EXPECT_EQ(buffer->GetStatus(status), AudioResult::Ok);
    EXPECT_EQ(status, 0u);
}

TEST(AudioMixerTest, VolumeAndPanScaleEachSide) {
    // Gains are 16.16 fixed point: -600 gives about half of 65536, 0 gives exactly 65536 and
    // -10000 gives 0. A positive pan lowers the left side and a negative pan the right, so volume
    // -600 with pan 600 gives the left side the gain of -1200 and the right side the gain of -600.
    const int32_t half = platform::AttenuationToGain(-600);
    EXPECT_NEAR(half / 65536.0, 0.5, 0.002);
    EXPECT_EQ(platform::AttenuationToGain(0), 65536);
    EXPECT_EQ(platform::AttenuationToGain(-10000), 0);
    struct Case {
        int32_t volume, pan, gainLeft, gainRight;
    } cases[] = {
        {-600, 0, half, half}, {0, 10000, 0, 65536},
        {0, -10000, 65536, 0}, {-600, 600, platform::AttenuationToGain(-1200), half},
        {-10000, 0, 0, 0},
    };
    const auto samples = Noise(2 * 500);
    for (const Case& c : cases) {
        AudioMixer mixer;
        auto buffer = MakeStereo16(mixer, samples);
        ASSERT_TRUE(buffer->SetVolume(c.volume));
        ASSERT_TRUE(buffer->SetPan(c.pan));
        buffer->Play(false);
        const auto out = Render(mixer, 500);
        for (size_t i = 0; i < 500; ++i) {
            // Each sample is scaled by its side's gain and shifted down 16 bits, so a gain of
            // 65536 leaves it unchanged.
            ASSERT_EQ(out[2 * i], (samples[2 * i] * c.gainLeft) >> 16) << c.volume << "/" << c.pan;
            ASSERT_EQ(out[2 * i + 1], (samples[2 * i + 1] * c.gainRight) >> 16);
        }
    }
}

// Samples add and then saturate: 20000 + 20000 gives 32767, -20000 - 20000 gives -32768, and 32767
// + -1 gives 32766.
TEST(AudioMixerTest, BuffersAddAndClip) {
    AudioMixer mixer;
    const std::vector<int16_t> a = {20000, -20000, 1000, -1000, 32767, -32768};
    const std::vector<int16_t> b = {20000, -20000, 2000, 500, -1, 0};
    auto first = MakeStereo16(mixer, a);
    auto second = MakeStereo16(mixer, b);
    first->Play(false);
    second->Play(false);
    const auto out = Render(mixer, 3);
    EXPECT_EQ(out, (std::vector<int16_t>{32767, -32768, 3000, -500, 32766, -32768}));
}

// 100 frames looped over 250 output frames gives sample i equal to input sample i % 200.
TEST(AudioMixerTest, LoopingBufferWrapsWithoutGap) {
    AudioMixer mixer;
    const auto samples = Noise(2 * 100);
    auto buffer = MakeStereo16(mixer, samples);
    buffer->Play(true);
    const auto out = Render(mixer, 250);
    for (size_t i = 0; i < out.size(); ++i) ASSERT_EQ(out[i], samples[i % samples.size()]) << i;
    uint32_t status = 0;
    buffer->GetStatus(status);
    EXPECT_EQ(status, platform::kAudioStatusPlaying | platform::kAudioStatusLooping);
}

// 8-bit samples are unsigned around 0x80, so 0x90 becomes 0x10 * 256 = 4096 in 16-bit. Each input
// frame yields two output frames, the odd one the mean of its neighbours; frame 7 averages 0xB0
// with the wrapped-round 0x80, giving 0x30 * 256 / 2. Mono goes to both sides.
TEST(AudioMixerTest, ResampledLoopInterpolatesAcrossTheJoin) {
    AudioMixer mixer(44100);
    // Mono 8-bit at half the output rate: every second output frame lies between two inputs.
    const std::vector<uint8_t> ramp = {0x80, 0x90, 0xA0, 0xB0};
    auto buffer = mixer.CreateBuffer(Pcm(1, 22050, 8), 4, 0);
    Fill(*buffer, ramp.data(), 4);
    buffer->Play(true);
    const auto out = Render(mixer, 16);
    const int32_t v[] = {0, 0x10 * 256, 0x20 * 256, 0x30 * 256};
    for (int i = 0; i < 16; ++i) {
        const int k = (i / 2) % 4;
        const int32_t expected = i % 2 ? (v[k] + v[(k + 1) % 4]) / 2 : v[k];
        ASSERT_EQ(out[2 * i], expected) << i;  // the join (last -> first) is interpolated too
        ASSERT_EQ(out[2 * i + 1], expected) << i;
    }
}

TEST(AudioMixerTest, CursorsFollowWhatWasRendered) {
    AudioMixer mixer;
    auto buffer = MakeStereo16(mixer, std::vector<int16_t>(2 * 44100));
    // Both start at 1 so the reads visibly overwrite them.
    uint32_t play = 1, write = 1;
    ASSERT_TRUE(buffer->SetCurrentPosition(4 * 1000 + 3));  // aligned down to a whole frame
    buffer->GetCurrentPosition(&play, &write);
    EXPECT_EQ(play, 4000u);
    EXPECT_EQ(write, 4000u);  // stopped: no lead
    buffer->Play(true);
    Render(mixer, 441);
    buffer->GetCurrentPosition(&play, &write);
    // Frame 1000 plus 441 rendered frames gives 1441 frames, with the write cursor 441 frames
    // ahead.
    EXPECT_EQ(play, 4u * 1441);
    EXPECT_EQ(write, 4u * (1441 + 441));
    ASSERT_TRUE(buffer->SetCurrentPosition(4 * 44000));
    buffer->GetCurrentPosition(&play, &write);
    // 44000 + 441 = 44441 frames passes the end of the 44100-frame ring and lands on frame 341.
    EXPECT_EQ(write, 4u * (44000 + 441 - 44100));  // the lead wraps round the ring
    // An offset equal to the buffer's size, 176400 bytes, is out of range.
    EXPECT_FALSE(buffer->SetCurrentPosition(4 * 44100));
}

// SetFrequency works only with kAudioCapsFrequency, and that buffer, made without kAudioCapsPan,
// cannot pan. 50 Hz is refused. At 22050 Hz, half the output rate, 100 output frames advance 50
// source frames, which is 200 bytes.
TEST(AudioMixerTest, FrequencyNeedsItsCapabilityAndChangesSpeed) {
    AudioMixer mixer;
    auto plain = MakeStereo16(mixer, std::vector<int16_t>(2 * 1000));
    EXPECT_FALSE(plain->SetFrequency(22050));
    auto tuned = MakeStereo16(mixer, std::vector<int16_t>(2 * 1000), platform::kAudioCapsFrequency);
    EXPECT_FALSE(tuned->SetPan(100));
    EXPECT_FALSE(tuned->SetFrequency(50));
    ASSERT_TRUE(tuned->SetFrequency(22050));
    tuned->Play(false);
    Render(mixer, 100);
    uint32_t play = 0;
    tuned->GetCurrentPosition(&play, nullptr);
    EXPECT_EQ(play, 4u * 50);
}

TEST(AudioMixerTest, LostBufferIsSilentAndFrozenUntilRestored) {
    AudioMixer mixer;
    auto buffer = MakeStereo16(mixer, Noise(2 * 1000));
    buffer->Play(true);
    Render(mixer, 100);
    // From here on the buffer renders silence and its cursor stays at 100 frames (400 bytes). Lock
    // and Play report Lost until Restore, after which the contents read back as zeros.
    mixer.MarkAllLost();
    const auto out = Render(mixer, 100);
    EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](int16_t s) { return s == 0; }));
    uint32_t status = 0, play = 0;
    EXPECT_EQ(buffer->GetStatus(status), AudioResult::Lost);
    EXPECT_TRUE(status & platform::kAudioStatusLost);
    buffer->GetCurrentPosition(&play, nullptr);
    EXPECT_EQ(play, 400u);
    void *p1, *p2;
    uint32_t s1, s2;
    EXPECT_EQ(buffer->Lock(0, 16, &p1, &s1, &p2, &s2), AudioResult::Lost);
    EXPECT_EQ(buffer->Play(true), AudioResult::Lost);
    EXPECT_EQ(buffer->Restore(), AudioResult::Ok);
    EXPECT_EQ(buffer->GetStatus(status), AudioResult::Ok);
    ASSERT_EQ(buffer->Lock(0, 16, &p1, &s1, &p2, &s2), AudioResult::Ok);
    EXPECT_TRUE(std::all_of((uint8_t*)p1, (uint8_t*)p1 + s1, [](uint8_t b) { return b == 0; }));
    buffer->Unlock(p1, s1, p2, s2);
}

TEST(AudioMixerTest, LockWrapsAndRejectsBadRegions) {
    AudioMixer mixer;
    auto buffer = mixer.CreateBuffer(Pcm(2, 44100, 16), 400, 0);
    void *p1, *p2;
    uint32_t s1, s2;
    // 200 bytes from offset 300 of a 400-byte ring: 100 at the end, then 100 from the start.
    ASSERT_EQ(buffer->Lock(300, 200, &p1, &s1, &p2, &s2), AudioResult::Ok);
    EXPECT_EQ(s1, 100u);
    EXPECT_EQ(s2, 100u);
    EXPECT_EQ(buffer->Lock(0, 4, &p1, &s1, &p2, &s2), AudioResult::Failed);  // already locked
    buffer->Unlock(p1, s1, p2, s2);
    // Offset 400 equals the size and 401 bytes exceed it. A 2-byte buffer is smaller than one
    // 4-byte frame, a blockAlign of 3 does not match channels * bits / 8, and six channels are
    // refused.
    EXPECT_EQ(buffer->Lock(400, 4, &p1, &s1, &p2, &s2), AudioResult::Failed);
    EXPECT_EQ(buffer->Lock(0, 401, &p1, &s1, &p2, &s2), AudioResult::Failed);
    EXPECT_EQ(mixer.CreateBuffer(Pcm(2, 44100, 16), 2, 0), nullptr);
    WaveFormat odd = Pcm(2, 44100, 16);
    odd.blockAlign = 3;
    EXPECT_EQ(mixer.CreateBuffer(odd, 400, 0), nullptr);
    EXPECT_EQ(mixer.CreateBuffer(Pcm(6, 44100, 16), 400, 0), nullptr);
}

TEST(AudioMixerTest, HeadlessOutputRendersVirtualTimeToWav) {
    platform::VirtualClock clock(0);
    // Installs the clock for the whole process; it is cleared again before the file is read, so
    // later tests do not see it.
    platform::SetClock(&clock);
    AudioMixer mixer;
    const auto samples = Noise(2 * 441);
    auto buffer = MakeStereo16(mixer, samples);
    const std::string path = ::testing::TempDir() + "headless_audio_test.wav";
    {
        // Closing this scope ends the output before the file is opened below.
        platform::HeadlessAudioOutput output(clock, mixer, path);
        ASSERT_TRUE(output.IsWriting());
        buffer->Play(false);
        clock.Advance(7);   // 308.7 frames: the fraction carries over
        clock.Advance(13);  // 882 frames in all
        EXPECT_EQ(output.RenderedFrames(), 882u);
    }
    platform::SetClock(nullptr);
    std::ifstream in(path, std::ios::binary);
    std::vector<char> file((std::istreambuf_iterator<char>(in)), {});
    ASSERT_EQ(file.size(), 44u + 882 * 4);
    EXPECT_EQ(std::memcmp(file.data(), "RIFF", 4), 0);
    uint32_t dataBytes;
    std::memcpy(&dataBytes, file.data() + 40, 4);
    EXPECT_EQ(dataBytes, 882u * 4);
    EXPECT_EQ(std::memcmp(file.data() + 44, samples.data(), samples.size() * 2), 0);
    std::remove(path.c_str());
}

}  // namespace

namespace {

// The speech channel plays once over a looping music buffer, lowering it while it speaks;
// a new utterance replaces the old one at once.
TEST(AudioMixerSpeech, DucksOtherSoundsWhileSpeakingAndIsReplacedByTheNext) {
    AudioMixer mixer;
    auto music = MakeStereo16(mixer, std::vector<int16_t>(200, 10000));
    ASSERT_TRUE(music);
    ASSERT_EQ(music->Play(true), AudioResult::Ok);
    // The music level while speech plays: 10000 scaled by the gain of kSpeechDuck.
    const int32_t ducked = (10000 * platform::AttenuationToGain(AudioMixer::kSpeechDuck)) >> 16;

    // 441 mono samples at 44100 Hz last exactly the 441 frames rendered next, so speaking has
    // ended by the end of that render.
    mixer.Speak(std::vector<int16_t>(441, 1000), 44100, 0);  // 10 ms of a constant level
    EXPECT_TRUE(mixer.IsSpeaking());
    std::vector<int16_t> out = Render(mixer, 441);
    EXPECT_EQ(out.front(), ducked + 1000);
    EXPECT_EQ(out.back(), ducked + 1000);
    EXPECT_FALSE(mixer.IsSpeaking());
    EXPECT_EQ(Render(mixer, 10).front(), 10000);  // the music is back at full volume

    mixer.Speak(std::vector<int16_t>(44100, 1000), 44100, 0);
    Render(mixer, 100);
    mixer.Speak(std::vector<int16_t>(44100, -2000), 44100, 0);
    // Only the new utterance is heard over the lowered music, not the sum of both utterances.
    EXPECT_EQ(Render(mixer, 1).front(), ducked - 2000);
    mixer.StopSpeaking();
    // Stopping the speech brings the music back to full level on the very next frame.
    EXPECT_EQ(Render(mixer, 1).front(), 10000);
}

}  // namespace
