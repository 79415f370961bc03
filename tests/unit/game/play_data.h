// A working folder for one play test: small pictures and sounds written under the names the
// scripts use, the mixer installed as the sound device, and the folder made current.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/audio_mixer.h"
#include "unit/sound/sound_fixtures.h"

namespace play_test {

class PlayData {
public:
    PlayData();
    ~PlayData();
    PlayData(const PlayData&) = delete;
    PlayData& operator=(const PlayData&) = delete;

    // A 24-bit BMP of the size in one colour (0x00RRGGBB) under a name such as "bg\a.bmp".
    void Picture(const std::string& name, int32_t width, int32_t height, uint32_t rgb);
    // A 16-bit stereo WAV tone at 22050 Hz lasting ms.
    void Sound(const std::string& name, uint32_t ms);
    // Any file (scripts written by the tests).
    void File(const std::string& name, const std::vector<uint8_t>& bytes);
    const std::string& Path() const { return m_Folder.Path(); }
    platform::AudioMixer& Mixer() { return m_Mixer; }

private:
    platform::AudioMixer m_Mixer;
    sound_test::TempFolder m_Folder;
    std::filesystem::path m_OldFolder;
};

}  // namespace play_test
