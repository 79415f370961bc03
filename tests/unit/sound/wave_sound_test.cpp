/*
 * Checks the sound wrappers on the test rig's virtual clock: CWaveSoundDS choosing a static buffer
 * or a stream by length, CSound on a window with no device, and the static buffer's playback,
 * position, stop, pause and lost-buffer recovery. Each test writes a stereo 16-bit 44.1 kHz tone
 * to the fixture folder and opens it. It then advances the rig, and checks Tell, IsPlaying and the
 * mixer's heard output against the samples kept in m_Samples. The last test checks that the
 * manager's Finalize closes open sounds and that the window can then be initialized once more, but
 * not twice.
 */
#include <gtest/gtest.h>

#include "sound/direct_sound_manager.h"
#include "sound/sound.h"
#include "sound/wave_sound_ds_static.h"
#include "sound/wave_sound_ds_stream.h"
#include "sound/wave_sound_wnd.h"
#include "sound_fixtures.h"
#include "sound_test_rig.h"

namespace {

using namespace sound_test;

class WaveSoundTest : public HeardSoundTest {
protected:
    // The tone is kept in m_Samples so ExpectHeard can compare the mixer's output with it; each
    // call replaces the previous tone.
    std::string WriteTone(const std::string& name, uint32_t ms) {
        m_Samples = Tone(Frames(ms), 2, 44100, 441.0, 20000.0);
        return m_Folder.Write(name, MakeWav16(m_Samples));
    }
};

// 1999 ms opens as a static buffer and 2000 ms as a stream, so the switch lies between them; a
// failed Open leaves no inner sound, even after a successful one.
TEST_F(WaveSoundTest, LengthPicksStaticOrStream) {
    CWaveSoundDS sound(CDirectSoundManager::Get().Find(m_Rig.Window()));
    ASSERT_TRUE(sound.Open(WriteTone("short.wav", 1999)));
    EXPECT_NE(dynamic_cast<CWaveSoundDSStatic*>(sound.GetInner()), nullptr);
    ASSERT_TRUE(sound.Open(WriteTone("long.wav", 2000)));
    EXPECT_NE(dynamic_cast<CWaveSoundDSStream*>(sound.GetInner()), nullptr);
    EXPECT_FALSE(sound.Open(m_Folder.Path() + "/missing.wav"));
    EXPECT_FALSE(sound.HasInner());
}

TEST_F(WaveSoundTest, SoundWithoutDeviceFailsQuietly) {
    char otherWindow;
    // The address of a local char is a window the manager has no device for, so every call fails
    // or returns empty values.
    CSound sound(reinterpret_cast<WindowHandle>(&otherWindow));
    EXPECT_FALSE(sound.Open(WriteTone("a.wav", 500)));
    EXPECT_FALSE(sound.Play(false, 0));
    EXPECT_EQ(sound.Tell(), 0u);
    EXPECT_EQ(sound.GetName(), "");
}

TEST_F(WaveSoundTest, StaticOneShotIsHeardExactlyAndTellFollows) {
    CSound sound(m_Rig.Window());
    const std::string name = WriteTone("a.wav", 1000);
    ASSERT_TRUE(sound.Open(name));
    EXPECT_EQ(sound.GetName(), name);
    EXPECT_EQ(sound.GetLength(), 1000u);
    EXPECT_FALSE(sound.SetFrequency(22050));  // no frequency control on any buffer
    const size_t start = m_Rig.FramesHeard();
    ASSERT_TRUE(sound.Play(false, 0));
    m_Rig.Advance(500);
    EXPECT_EQ(sound.Tell(), 500u);
    EXPECT_TRUE(sound.IsPlaying());
    m_Rig.Advance(600);
    EXPECT_FALSE(sound.IsPlaying());
    ExpectHeard(start, 0, Frames(1000));
    ExpectSilent(start + Frames(1000), Frames(100));
}

TEST_F(WaveSoundTest, StaticStopWhenStoppedKeepsThePosition) {
    CSound sound(m_Rig.Window());
    ASSERT_TRUE(sound.Open(WriteTone("a.wav", 1000)));
    // Seek on a stopped buffer moves its position and Stop then leaves it alone; 1000 ms on a 1000
    // ms buffer is already past its end.
    ASSERT_TRUE(sound.Seek(300));
    EXPECT_TRUE(sound.Stop());
    EXPECT_EQ(sound.Tell(), 300u);
    EXPECT_FALSE(sound.Seek(1000));  // past the buffer
}

TEST_F(WaveSoundTest, StaticLostWhilePausedComesBackPaused) {
    CWaveSoundDSStatic sound(CDirectSoundManager::Get().Find(m_Rig.Window()));
    ASSERT_TRUE(sound.Open(WriteTone("a.wav", 1000)));
    ASSERT_TRUE(sound.SetVolume(-600));
    ASSERT_TRUE(sound.SetPan(300));
    sound.Play(true, 0);
    m_Rig.Advance(200);
    ASSERT_TRUE(sound.Pause());
    // IsPlaying restores the lost buffer before answering, bringing back its volume, pan, loop
    // flag, position and paused state, so Replay continues from 200 ms to 300 ms.
    sound.MarkLost();
    EXPECT_FALSE(sound.IsPlaying());  // restores on the way
    EXPECT_TRUE(sound.IsPaused());
    EXPECT_TRUE(sound.IsLoop());
    EXPECT_EQ(sound.Tell(), 200u);
    EXPECT_EQ(sound.GetVolume(), -600);
    EXPECT_EQ(sound.GetPan(), 300);
    ASSERT_TRUE(sound.Replay());
    m_Rig.Advance(100);
    EXPECT_EQ(sound.Tell(), 300u);
    EXPECT_TRUE(sound.IsPlaying());
}

TEST_F(WaveSoundTest, StaticLostWhilePlayingKeepsPlaying) {
    CWaveSoundDSStatic sound(CDirectSoundManager::Get().Find(m_Rig.Window()));
    ASSERT_TRUE(sound.Open(WriteTone("a.wav", 1000)));
    const size_t start = m_Rig.FramesHeard();
    sound.Play(false, 0);
    m_Rig.Advance(200);
    // With every buffer lost at the mixer, IsPlaying restores the playing sound and the heard
    // output still matches the whole file without a gap.
    m_Rig.mixer.MarkAllLost();
    EXPECT_TRUE(sound.IsPlaying());
    m_Rig.Advance(900);
    ExpectHeard(start, 0, Frames(1000));
}

TEST_F(WaveSoundTest, FinalizeClosesTheDevicesSounds) {
    CSound sound(m_Rig.Window());
    ASSERT_TRUE(sound.Open(WriteTone("a.wav", 2500)));
    ASSERT_TRUE(sound.Play(true, 0));
    m_Rig.Advance(100);
    CDirectSoundManager::Get().Finalize(m_Rig.Window());
    EXPECT_FALSE(sound.IsPlaying());
    EXPECT_EQ(sound.GetName(), "");
    EXPECT_TRUE(CDirectSoundManager::Get().Initialize(m_Rig.Window(), nullptr));
    EXPECT_FALSE(CDirectSoundManager::Get().Initialize(m_Rig.Window(), nullptr));
}

}  // namespace
