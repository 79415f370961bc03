/*
 * Checks that SdlAudioOutput, run through SDL's disk driver, writes the same samples that the
 * headless mixer renders for an identical sound. StartSound fills a new buffer and starts it on a
 * given mixer. One mixer is rendered directly with Render. The other is played through
 * SdlAudioOutput, and the driver writes it to a raw file named by environment variables. Those
 * variables must be set before Open and are cleared right after, so later tests do not inherit
 * them. The test waits for the buffer to stop playing, then compares both results once the leading
 * zeros are cut.
 */
#include "platform/sdl/sdl_audio_output.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

#include "platform/clock.h"
#include "sound_fixtures.h"

namespace {

using namespace sound_test;

// Plays one sound on a fresh mixer and returns it; the mixer renders it from its first frame.
std::unique_ptr<platform::AudioBuffer> StartSound(platform::AudioMixer& mixer,
                                                  const std::vector<int16_t>& samples) {
    // Stereo 16-bit PCM: blockAlign is 2 channels × 2 bytes = 4, and avgBytesPerSec is 44100 × 4 =
    // 176400.
    platform::WaveFormat format;
    format.formatTag = platform::kWaveFormatPcm;
    format.channels = 2;
    format.samplesPerSec = 44100;
    format.bitsPerSample = 16;
    format.blockAlign = 4;
    format.avgBytesPerSec = 176400;
    // The size is in bytes, so each int16_t sample counts as 2.
    auto buffer = mixer.CreateBuffer(format, uint32_t(samples.size() * 2), platform::kAudioCapsPan);
    void *p1, *p2;
    uint32_t s1, s2;
    // Only the first region is copied; a lock from offset 0 over the whole buffer is expected to
    // come back in one piece.
    buffer->Lock(0, uint32_t(samples.size() * 2), &p1, &s1, &p2, &s2);
    std::memcpy(p1, samples.data(), s1);
    buffer->Unlock(p1, s1, p2, s2);
    // A non-zero volume and pan make both backends apply their scaling, so the comparison covers
    // more than a plain copy.
    buffer->SetVolume(-600);
    buffer->SetPan(1500);
    // Play(false) lets the sound end, which the status loop below waits for.
    buffer->Play(false);
    return buffer;
}

// The real backend, through SDL's disk driver: what it writes equals what the headless
// backend renders for the same sound, sample for sample, once the leading silence is cut.
TEST(SdlAudioOutputTest, DiskDriverMatchesHeadlessRendering) {
    TempFolder folder;
    const std::string raw = folder.Path() + "/out.raw";
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", raw.c_str(), 1);
    // A quarter second is 11025 stereo frames.
    std::vector<int16_t> samples = Tone(44100 / 4, 2, 44100, 441.0, 20000.0);
    // Replaces the left channel with a ramp so that a swap of channels or a shift by one frame
    // shows up. Frame 0 is all zeros (ramp 0, sine 0), so trimming removes it from both sides
    // alike.
    for (size_t i = 0; i < samples.size(); i += 2) samples[i] = int16_t(i % 20000);

    platform::AudioMixer headless;
    auto reference = StartSound(headless, samples);
    std::vector<int16_t> expected(samples.size());
    // Asks for samples.size() / 2 frames, which is every frame of the sound.
    headless.Render(expected.data(), uint32_t(samples.size() / 2));

    platform::AudioMixer mixer;
    auto buffer = StartSound(mixer, samples);
    platform::SdlAudioOutput output(mixer);
    const bool opened = output.Open();
    // The variables are cleared before a possible skip, so they are removed on both paths.
    unsetenv("SDL_AUDIODRIVER");
    unsetenv("SDL_DISKAUDIOFILE");
    if (!opened) GTEST_SKIP() << "SDL's disk audio driver is not available";
    uint32_t status = platform::kAudioStatusPlaying;
    // Polls every 10 ms, for at most 3000 ms, until the status no longer has the playing flag.
    for (int waited = 0; waited < 3000 && (status & platform::kAudioStatusPlaying); waited += 10) {
        platform::GetClock().Sleep(10);
        buffer->GetStatus(status);
    }
    // Gives the device time to write the last of the sound to the file before Close.
    platform::GetClock().Sleep(100);
    output.Close();

    std::ifstream in(raw, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
    // A trailing odd byte, if any, is dropped.
    std::vector<int16_t> written(bytes.size() / 2);
    std::memcpy(written.data(), bytes.data(), written.size() * 2);
    // Both start where the first non-silent frame is.
    auto trim = [](const std::vector<int16_t>& v) {
        size_t first = 0;
        while (first < v.size() && v[first] == 0) ++first;
        // Backs up to an even index so the left/right pairing holds; for example, a first non-zero
        // sample at index 3 gives a start of 2.
        return std::vector<int16_t>(v.begin() + long(first - first % 2), v.end());
    };
    const auto heard = trim(written);
    const auto wanted = trim(expected);
    // The file may hold trailing silence after the sound, so it can be longer but never shorter.
    ASSERT_GE(heard.size(), wanted.size());
    EXPECT_TRUE(std::equal(wanted.begin(), wanted.end(), heard.begin()));
    EXPECT_TRUE(std::all_of(heard.begin() + long(wanted.size()), heard.end(),
                            [](int16_t s) { return s == 0; }));
}

}  // namespace
