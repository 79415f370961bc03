// Test movies made by the tests themselves with FFmpeg's encoders: pictures that change
// clearly from one frame to the next and a sound track of pitch sweeps, so that a picture or
// a stretch of sound in the wrong place shows at once.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio_mixer.h"
#include "platform/headless/headless_audio_output.h"
#include "platform/video_decoder.h"
#include "platform/virtual_clock.h"

namespace movie_test {

// A movie held in memory.
class MemorySource : public platform::VideoSource {
public:
    explicit MemorySource(std::vector<uint8_t> bytes) : m_Bytes(std::move(bytes)) {}
    int64_t Read(void* buffer, size_t size) override;
    int64_t Seek(int64_t offset, int origin) override;
    int64_t Size() override { return int64_t(m_Bytes.size()); }

private:
    std::vector<uint8_t> m_Bytes;
    size_t m_Position = 0;
};

struct MovieRecipe {
    int width = 160;
    int height = 120;
    int fps = 30;
    int frames = 30;
    bool audio = true;
    int sampleRate = 44100;
    int audioMs = -1;  // length of the sound track; -1: as long as the pictures
    // Muxer and codecs by FFmpeg's names.
    std::string container = "matroska";
    std::string videoCodec = "mpeg4";
    std::string audioCodec = "libvorbis";
};

// A movie's surroundings on a virtual clock: the mixer as the process's sound device with
// everything it renders kept in `heard` (stereo 16-bit at 44100 Hz), and FFmpeg installed as
// the video decoder. Both are removed again with the object.
class MoviePlayback {
public:
    explicit MoviePlayback(platform::VirtualClock& clock);
    ~MoviePlayback();
    MoviePlayback(const MoviePlayback&) = delete;
    MoviePlayback& operator=(const MoviePlayback&) = delete;

    size_t HeardFrames() const { return heard.size() / 2; }

    platform::AudioMixer mixer{44100};
    std::vector<int16_t> heard;

private:
    std::unique_ptr<platform::HeadlessAudioOutput> m_Output;
};

// Picture `index` as 0x00RRGGBB words, rows top-down.
std::vector<uint32_t> TestPicture(const MovieRecipe& recipe, int index);
// The whole sound track, stereo 16-bit interleaved at recipe.sampleRate.
std::vector<int16_t> TestTrack(const MovieRecipe& recipe);

// Encodes the movie into a file; false (with a line on stderr) when FFmpeg refuses.
bool WriteMovie(const MovieRecipe& recipe, const std::string& path);
// The same, returned as bytes.
std::vector<uint8_t> MakeMovie(const MovieRecipe& recipe);

// The time of the movie's first picture (kNoPicture when there is none). The container may
// place it a little after 0 (the sound codec's priming moves both streams alike); the test
// movie's times count from there.
constexpr uint32_t kNoPicture = 0xFFFFFFFFu;
uint32_t FirstPictureMs(const std::vector<uint8_t>& movie);

// Peak signal-to-noise ratio in dB over the red, green and blue bytes of two pictures of
// the same size (99 for identical pictures).
double Psnr(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b);
// Normalised correlation of two stretches of one channel of interleaved stereo sound.
double Correlation(const int16_t* a, const int16_t* b, size_t frames, int channel);
// The shift (sample frames, within +-range) at which `heard` matches `track` best, and the
// correlation there; `heard` is compared from `heardAt`, `track` from `trackAt`.
int BestLag(const std::vector<int16_t>& heard, size_t heardAt, const std::vector<int16_t>& track,
            size_t trackAt, size_t frames, int range, double* correlation);

}  // namespace movie_test
