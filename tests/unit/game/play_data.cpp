/*
 * Builds a throwaway working folder for one play test. The constructor installs the mixer as the
 * audio device and makes the temporary folder current, and the destructor undoes both. File writes
 * any bytes under a relative name, creating its directories first. Picture and Sound generate a
 * one-colour BMP and a 440 Hz WAV tone and store them through File.
 */
#include "unit/game/play_data.h"

#include <cstdint>

#include "file/path.h"
#include "platform/audio_device.h"

namespace play_test {

namespace {

void Put32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + size_t(i)] = uint8_t(v >> (8 * i));
}

std::vector<uint8_t> Bmp(int32_t width, int32_t height, uint32_t rgb) {
    // Rows are padded to a multiple of 4 bytes: a width of 3 gives 9 bytes of pixels and a pitch
    // of 12.
    const size_t pitch = size_t((width * 3 + 3) & ~3);
    // 54 is the 14-byte file header plus the 40-byte info header; the zero fill leaves compression
    // and the unset header fields at 0.
    std::vector<uint8_t> b(54 + pitch * size_t(height), 0);
    b[0] = 'B';
    b[1] = 'M';
    Put32(b, 2, uint32_t(b.size()));
    Put32(b, 10, 54);
    Put32(b, 14, 40);
    Put32(b, 18, uint32_t(width));
    Put32(b, 22, uint32_t(height));
    b[26] = 1;
    b[28] = 24;
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            uint8_t* p = b.data() + 54 + size_t(y) * pitch + size_t(x) * 3;
            // Pixels are stored blue, green, red, so the low byte of 0x00RRGGBB goes first.
            p[0] = uint8_t(rgb);
            p[1] = uint8_t(rgb >> 8);
            p[2] = uint8_t(rgb >> 16);
        }
    }
    return b;
}

}  // namespace

PlayData::PlayData() : m_OldFolder(std::filesystem::current_path()) {
    platform::SetAudioDevice(&m_Mixer);
    std::filesystem::current_path(m_Folder.Path());
}

// The body runs before the members are destroyed, so the temporary folder is no longer current and
// the mixer is no longer the device by the time either goes away.
PlayData::~PlayData() {
    std::filesystem::current_path(m_OldFolder);
    platform::SetAudioDevice(nullptr);
}

void PlayData::File(const std::string& name, const std::vector<uint8_t>& bytes) {
    const std::string path = ToSlash(name);
    std::filesystem::create_directories(
        std::filesystem::path(m_Folder.Path() + "/" + path).parent_path());
    m_Folder.Write(path, bytes);
}

void PlayData::Picture(const std::string& name, int32_t width, int32_t height, uint32_t rgb) {
    File(name, Bmp(width, height, rgb));
}

void PlayData::Sound(const std::string& name, uint32_t ms) {
    // At 22050 Hz, 1000 ms gives 22050 frames. The product is 32-bit, so ms must stay under
    // 194,783 to avoid wrapping.
    const uint32_t frames = 22050 * ms / 1000;
    sound_test::WavLayout layout;
    layout.rate = 22050;
    File(name, sound_test::MakeWav16(sound_test::Tone(frames, 2, 22050, 440.0), layout));
}

}  // namespace play_test
