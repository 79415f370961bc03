/*
 * Checks the game's sound object against a platform audio mixer: it registers its window with the
 * sound manager and itself with the app manager only while it lives, preloading puts three effect
 * files on fixed channels, and group volumes reach channels only when a group's value changes.
 * SetUp installs the mixer as the audio device and moves the working folder into a temporary
 * folder that holds one short encoded tone under three names. TearDown undoes both in reverse
 * order, so every test opens the files through the relative se folder.
 */
#include "game/game_sound.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "app/app_manager.h"
#include "platform/audio_mixer.h"
#include "sound/direct_sound_manager.h"
#include "unit/sound/sound_fixtures.h"

namespace {

using namespace sound_test;

// The game's sound on the mixer, in a working folder that holds the system sounds.
class GameSoundTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The mixer must be the audio device before any CGameSound is built in a test body;
        // TearDown clears it again.
        platform::SetAudioDevice(&m_Mixer);
        m_OldFolder = std::filesystem::current_path();
        std::filesystem::create_directory(m_Folder.Path() + "/se");
        // One tone is encoded once and the same bytes are written under all three names the
        // preload reads.
        const auto ogg = EncodeOgg(Tone(22050 / 2, 1, 22050, 880.0), 1, 22050);
        for (const char* name : {"se/se_233.ogg", "se/se_234.ogg", "se/se_236.ogg"})
            m_Folder.Write(name, ogg);
        // Changed only after the files exist, so the relative paths the sound code opens resolve
        // inside the temporary folder.
        std::filesystem::current_path(m_Folder.Path());
    }
    void TearDown() override {
        std::filesystem::current_path(m_OldFolder);
        platform::SetAudioDevice(nullptr);
    }
    // Any distinct non-null pointer serves as the window handle; the address of a fixture member
    // is what Find is asked about.
    WindowHandle Window() { return reinterpret_cast<WindowHandle>(&m_WindowTag); }

    platform::AudioMixer m_Mixer;
    TempFolder m_Folder;
    std::filesystem::path m_OldFolder;
    char m_WindowTag = 0;
};

TEST_F(GameSoundTest, OwnsTheDeviceForItsLifetime) {
    {
        CGameSound sound(Window(), nullptr);
        EXPECT_NE(CDirectSoundManager::Get().Find(Window()), nullptr);
        EXPECT_NE(CAppManager::GetInstance().GetSoundOwner(), nullptr);
    }
    // The scope above has ended, so the destructor must have removed both registrations.
    EXPECT_EQ(CDirectSoundManager::Get().Find(Window()), nullptr);
    EXPECT_EQ(CAppManager::GetInstance().GetSoundOwner(), nullptr);
}

TEST_F(GameSoundTest, SystemSoundsGoToChannelsSixSevenAndEight) {
    CGameSound sound(Window(), nullptr);
    sound.PreloadSystemSounds();
    // Names keep the backslash separator although the files were written through slashes, and the
    // order is not numeric: 234 on 6, 233 on 7, 236 on 8.
    EXPECT_EQ(sound.GetChannel(6).GetName(), "se\\se_234.ogg");
    EXPECT_EQ(sound.GetChannel(7).GetName(), "se\\se_233.ogg");
    EXPECT_EQ(sound.GetChannel(8).GetName(), "se\\se_236.ogg");
    for (int i : {0, 1, 2, 3, 4, 5, 9, 10, 11}) EXPECT_FALSE(sound.GetChannel(i).IsOpen()) << i;
}

TEST_F(GameSoundTest, GroupVolumesAreSentOnlyWhenChanged) {
    CGameSound sound(Window(), nullptr);
    sound.PreloadSystemSounds();
    // The first call sends every group and returns 12; the same values again return 0, and
    // changing only the second value returns 6, with 50 read as channel volume 500 (ten per
    // percent).
    EXPECT_EQ(sound.ApplyGroupVolumes(80, 100, 100), 12);
    EXPECT_EQ(sound.GetChannel(6).GetVolume(), 1000);
    EXPECT_EQ(sound.ApplyGroupVolumes(80, 100, 100), 0);
    EXPECT_EQ(sound.ApplyGroupVolumes(80, 50, 100), 6);
    EXPECT_EQ(sound.GetChannel(7).GetVolume(), 500);
    // First and third values change together and again total 6: channels 1 and 10, opened below,
    // take 300 and 0 from them.
    EXPECT_EQ(sound.ApplyGroupVolumes(30, 50, 0), 6);
    // A channel opened later plays at its group's volume.
    ASSERT_TRUE(sound.GetChannel(1).Open("se\\se_233.ogg"));
    EXPECT_EQ(sound.GetChannel(1).GetVolume(), 300);
    ASSERT_TRUE(sound.GetChannel(10).Open("se\\se_233.ogg"));
    EXPECT_EQ(sound.GetChannel(10).GetVolume(), 0);
    EXPECT_EQ(CGameSound::GroupOf(2), CGameSound::kMusicGroup);
    EXPECT_EQ(CGameSound::GroupOf(3), CGameSound::kEffectGroup);
    EXPECT_EQ(CGameSound::GroupOf(8), CGameSound::kEffectGroup);
    EXPECT_EQ(CGameSound::GroupOf(9), CGameSound::kVoiceGroup);
}

}  // namespace
