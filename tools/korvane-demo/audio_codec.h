// PCM in and out of the generator: reading the WAV files the outside tools write, and
// encoding Ogg Vorbis deterministically (a fixed stream serial number per file).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct SPcm {
    uint32_t rate = 0;
    uint16_t channels = 0;
    std::vector<int16_t> samples;  // interleaved
};

// 16-bit PCM WAV only. False with the reason.
bool ParseWav(const std::vector<uint8_t>& bytes, SPcm& pcm, std::string& why);
std::vector<uint8_t> MakeWav(const SPcm& pcm);

// Vorbis at the quality (-0.1 .. 1.0); the serial number makes the stream reproducible.
bool EncodeOggVorbis(const SPcm& pcm, float quality, uint32_t serial, std::vector<uint8_t>& out,
                     std::string& why);
