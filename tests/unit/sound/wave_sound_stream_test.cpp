#include <gtest/gtest.h>

#include "sound/direct_sound_manager.h"
#include "sound/wave_sound_ds_stream.h"
#include "sound_fixtures.h"
#include "sound_test_rig.h"

namespace {

using namespace sound_test;

// Streams run on the virtual clock: the playback thread wakes exactly at its poll times and
// the mixer renders exactly what each step covers, so what is heard can be checked sample
// for sample against the file.
class StreamTest : public HeardSoundTest {
protected:
    void Open(uint32_t ms) {
        m_Samples = Tone(Frames(ms), 2, 44100, 441.0, 20000.0);
        // A ramp on the left side makes every frame distinct.
        for (size_t i = 0; i < m_Samples.size(); i += 2) m_Samples[i] = int16_t(i / 2 % 30000);
        ASSERT_TRUE(m_Stream.Open(m_Folder.Write("music.wav", MakeWav16(m_Samples))));
    }
    CWaveSoundDSStream m_Stream{CDirectSoundManager::Get().Find(m_Rig.Window())};
};

TEST_F(StreamTest, OneShotIsHeardWholeThenEndsAndRewinds) {
    Open(2500);
    const size_t start = m_Rig.FramesHeard();
    ASSERT_TRUE(m_Stream.Play(false, 0));
    EXPECT_TRUE(m_Stream.IsPlaying());
    m_Rig.Advance(1234);
    EXPECT_EQ(m_Stream.Tell(), 1234u);
    m_Rig.Advance(1246);
    EXPECT_TRUE(m_Stream.IsPlaying());
    m_Rig.Advance(100);
    EXPECT_FALSE(m_Stream.IsPlaying());
    EXPECT_EQ(m_Stream.Tell(), 0u);
    EXPECT_FALSE(m_Stream.IsLoop());
    ExpectHeard(start, 0, Frames(2500));
    ExpectSilent(start + Frames(2500), Frames(80));
}

TEST_F(StreamTest, EndBehindThePlayCursorWaitsForTheWrap) {
    // The last write wraps round the ring: the end offset (0.3 s) lies behind the play cursor.
    Open(3300);
    const size_t start = m_Rig.FramesHeard();
    ASSERT_TRUE(m_Stream.Play(false, 0));
    m_Rig.Advance(3250);
    EXPECT_TRUE(m_Stream.IsPlaying());
    m_Rig.Advance(100);
    EXPECT_FALSE(m_Stream.IsPlaying());
    ExpectHeard(start, 0, Frames(3300));
    ExpectSilent(start + Frames(3300), Frames(40));
}

TEST_F(StreamTest, ShortRestAfterTheStartDrainsAtOnce) {
    Open(2500);
    const size_t start = m_Rig.FramesHeard();
    ASSERT_TRUE(m_Stream.Play(false, 1500));
    m_Rig.Advance(990);
    EXPECT_TRUE(m_Stream.IsPlaying());
    m_Rig.Advance(30);
    EXPECT_FALSE(m_Stream.IsPlaying());
    ExpectHeard(start, Frames(1500), Frames(1000));
}

TEST_F(StreamTest, LoopingStreamWrapsSeamlessly) {
    Open(2000);
    const size_t start = m_Rig.FramesHeard();
    ASSERT_TRUE(m_Stream.Play(true, 0));
    m_Rig.Advance(5000);
    EXPECT_TRUE(m_Stream.IsPlaying());
    EXPECT_EQ(m_Stream.Tell(), 1000u);
    ExpectHeard(start, 0, Frames(2000));
    ExpectHeard(start + Frames(2000), 0, Frames(2000));
    ExpectHeard(start + Frames(4000), 0, Frames(1000));
}

TEST_F(StreamTest, PauseTellIsWhereReplayResumes) {
    Open(4000);
    ASSERT_TRUE(m_Stream.Play(true, 0));
    m_Rig.Advance(1234);
    ASSERT_TRUE(m_Stream.Pause());
    const uint32_t paused = m_Stream.Tell();
    EXPECT_EQ(paused, 1234u);
    EXPECT_TRUE(m_Stream.IsPaused());
    EXPECT_FALSE(m_Stream.IsPlaying());
    EXPECT_TRUE(m_Stream.Pause());  // a second pause keeps the position
    m_Rig.Advance(500);
    const size_t resumed = m_Rig.FramesHeard();
    ASSERT_TRUE(m_Stream.Replay());
    EXPECT_TRUE(m_Stream.IsLoop());
    EXPECT_NEAR(m_Stream.Tell(), paused, 1);  // the decoder resumes on a whole frame
    m_Rig.Advance(1000);
    // 1234 ms is 217677.6 bytes: the decoder resumes at the frame that holds it.
    ExpectHeard(resumed, 217676 / 4, Frames(1000));
}

TEST_F(StreamTest, ReplayOnAPlayingStreamStartsAgain) {
    Open(3000);
    ASSERT_TRUE(m_Stream.Play(false, 0));
    m_Rig.Advance(700);
    const size_t again = m_Rig.FramesHeard();
    ASSERT_TRUE(m_Stream.Replay());
    m_Rig.Advance(500);
    ExpectHeard(again, 0, Frames(500));
}

TEST_F(StreamTest, LostRingResumesAtThePositionHeard) {
    Open(6000);
    ASSERT_TRUE(m_Stream.SetVolume(-600));
    ASSERT_TRUE(m_Stream.SetPan(-2000));
    ASSERT_TRUE(m_Stream.Play(false, 0));
    m_Rig.Advance(1000);
    m_Stream.MarkLost();
    // The playback thread notices at its next poll and rebuilds the ring where it was heard.
    m_Rig.Advance(60);
    EXPECT_TRUE(m_Stream.IsPlaying());
    EXPECT_EQ(m_Stream.GetVolume(), -600);
    EXPECT_EQ(m_Stream.GetPan(), -2000);
    const uint32_t position = m_Stream.Tell();
    EXPECT_GE(position, 1000u);
    EXPECT_LE(position, 1010u);
    // Lost from the owner's side while the thread waits: IsPlaying rebuilds and restarts it.
    m_Stream.MarkLost();
    EXPECT_TRUE(m_Stream.IsPlaying());
    EXPECT_GE(m_Stream.Tell(), position);
    m_Rig.Advance(6000);
    EXPECT_FALSE(m_Stream.IsPlaying());
}

TEST_F(StreamTest, LostRingOnEveryAttemptGivesUp) {
    Open(3000);
    ASSERT_TRUE(m_Stream.Play(false, 0));
    for (int i = 0; i < CWaveSoundDSStream::kMaxAttempts + 1; ++i) {
        m_Stream.MarkLost();
        m_Rig.Advance(60);
    }
    m_Rig.Advance(4000);
    // The thread gave up (or finished); nothing hangs and the stream can still be closed.
    m_Stream.Close();
    EXPECT_FALSE(m_Stream.IsPlaying());
}

TEST_F(StreamTest, CloseOfAPlayingStreamStopsItsThreadFirst) {
    Open(3000);
    ASSERT_TRUE(m_Stream.Play(true, 0));
    m_Rig.Advance(300);
    m_Stream.Close();
    EXPECT_FALSE(m_Stream.IsPlaying());
    EXPECT_EQ(m_Stream.GetName(), "");
    EXPECT_EQ(m_Stream.GetLength(), 0u);
    const size_t after = m_Rig.FramesHeard();
    m_Rig.Advance(200);
    ExpectSilent(after, Frames(200));
    EXPECT_FALSE(m_Stream.Play(false, 0));
}

TEST_F(StreamTest, StopRewindsAndIsSilent) {
    Open(3000);
    ASSERT_TRUE(m_Stream.Play(false, 500));
    m_Rig.Advance(300);
    EXPECT_TRUE(m_Stream.Stop());
    EXPECT_FALSE(m_Stream.IsPlaying());
    EXPECT_EQ(m_Stream.Tell(), 0u);
    const size_t after = m_Rig.FramesHeard();
    m_Rig.Advance(100);
    ExpectSilent(after, Frames(100));
}

}  // namespace
