// Small sound files made by the tests themselves: WAV files with a chosen layout and Ogg
// Vorbis files encoded with libvorbisenc.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace sound_test {

// A sine tone, 16-bit interleaved.
std::vector<int16_t> Tone(uint32_t frames, uint16_t channels, uint32_t rate, double hz,
                          double amplitude = 12000.0);

struct WavLayout {
    uint16_t channels = 2;
    uint32_t rate = 44100;
    uint16_t bits = 16;
    uint32_t paddingBeforeData = 0;  // bytes of another chunk between "fmt " and "data"
    int64_t declaredDataSize = -1;   // -1: the true size
};

std::vector<uint8_t> MakeWav(const std::vector<uint8_t>& samples, const WavLayout& layout = {});
std::vector<uint8_t> MakeWav16(const std::vector<int16_t>& samples, const WavLayout& layout = {});
std::vector<uint8_t> EncodeOgg(const std::vector<int16_t>& samples, uint16_t channels,
                               uint32_t rate);

// A fresh folder for one test's files; removed with the object.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    const std::string& Path() const { return m_Path; }
    // Writes the file and returns its full path.
    std::string Write(const std::string& name, const std::vector<uint8_t>& bytes) const;

private:
    std::string m_Path;
};

}  // namespace sound_test
