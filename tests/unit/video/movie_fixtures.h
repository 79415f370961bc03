// Test movies made by the tests themselves with FFmpeg's encoders: pictures that change
// clearly from one frame to the next and a sound track whose pitch changes every tenth of a
// second, so that a picture or a stretch of sound in the wrong place shows at once.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace movie_test {

struct MovieSpec {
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

// Picture `index` as 0x00RRGGBB words, rows top-down.
std::vector<uint32_t> TestPicture(const MovieSpec& spec, int index);
// The whole sound track, stereo 16-bit interleaved at spec.sampleRate.
std::vector<int16_t> TestTrack(const MovieSpec& spec);

// Encodes the movie into a file; false (with a test failure) when FFmpeg refuses.
bool WriteMovie(const MovieSpec& spec, const std::string& path);
// The same, returned as bytes.
std::vector<uint8_t> MakeMovie(const MovieSpec& spec);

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
