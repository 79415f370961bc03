/*
 * Tests the channel scale conversions and CSoundChannel on the rig's virtual clock with a running
 * CTimerService. ChannelScaleTest pins sample values, shows that out-of-range input clamps, and
 * checks that every channel volume 0..1000 and pan -1000..1000 survives a round trip through the
 * device scale. The fixture writes a stereo 44100 Hz tone to a WAV file for the channel to open.
 * AdvanceUntilChange steps the clock 1 ms at a time to find the millisecond at which a fade's next
 * value lands. The tests expect one fade step every 15 ms, so a fade has duration / 15 steps. For
 * example, 1500 ms gives 100 steps of 10 volume.
 */
#include "sound/sound_channel.h"

#include <gtest/gtest.h>

#include "app/timer_service.h"
#include "sound/channel_scale.h"
#include "sound_fixtures.h"
#include "sound_test_rig.h"

namespace {

using namespace sound_test;

// The pairs include inputs outside 0..1000: -5 gives the same result as 0, and 1200 the same as
// 1000.
TEST(ChannelScaleTest, SampleValuesAndRoundTrip) {
    const std::pair<int32_t, int32_t> volumes[] = {
        {-5, -10000}, {0, -10000}, {1, -8996},  {10, -6529}, {100, -3319}, {250, -2002},
        {500, -1001}, {750, -415}, {900, -152}, {999, -1},   {1000, 0},    {1200, 0}};
    for (auto [v, db] : volumes) EXPECT_EQ(ChannelVolumeToDevice(v), db) << v;
    // Pan is symmetric around 0 (-500 ↔ -1001, 500 ↔ 1001) and clamps, so -3000 gives -10000.
    const std::pair<int32_t, int32_t> pans[] = {
        {0, 0},      {1, 1},        {10, 14},      {100, 152},      {500, 1001},
        {999, 8996}, {1000, 10000}, {-500, -1001}, {-1000, -10000}, {-3000, -10000}};
    for (auto [p, device] : pans) EXPECT_EQ(ChannelPanToDevice(p), device) << p;
    // Every integer round-trips, so the conversion back must invert the forward rounding exactly.
    for (int32_t v = 0; v <= 1000; ++v)
        ASSERT_EQ(DeviceVolumeToChannel(ChannelVolumeToDevice(v)), v);
    for (int32_t p = -1000; p <= 1000; ++p) ASSERT_EQ(DevicePanToChannel(ChannelPanToDevice(p)), p);
    EXPECT_EQ(DeviceVolumeToChannel(-1000), 501);  // the smallest volume that reaches it
    // An out-of-range device pan is expected to give 0, not a clamped 1000.
    EXPECT_EQ(DevicePanToChannel(20000), 0);
}

// Channels on the virtual clock with a running timer service. The service polls every 50 ms
// while nothing is due, so a fade's first tick may come late; from then on each step lands
// on its exact millisecond.
class SoundChannelTest : public ::testing::Test {
protected:
    // Fades advance only from the timer service's ticks, so the service must be running before a
    // test begins.
    void SetUp() override { ASSERT_TRUE(m_Timers.Start()); }
    std::string WriteTone(uint32_t ms) {
        // 441 / 10 frames per ms; for example, 500 ms gives 22050 frames, or 44100 stereo samples.
        // The samples are kept in m_Samples for comparison.
        m_Samples = Tone(ms * 441 / 10, 2, 44100, 441.0, 20000.0);
        return m_Folder.Write("se.wav", MakeWav16(m_Samples));
    }
    // Advances 1 ms at a time until `read` gives something other than `from`; returns it.
    template <class Read>
    int32_t AdvanceUntilChange(Read read, int32_t from, uint32_t limitMs = 200) {
        for (uint32_t ms = 0; ms < limitMs; ++ms) {
            m_Rig.Advance(1);
            if (read() != from) return read();
        }
        return from;
    }
    int32_t Volume() { return m_Channel.GetVolume(); }

    SoundTestRig m_Rig;
    CTimerService m_Timers;
    TempFolder m_Folder;
    // Declared after m_Rig and m_Timers, so it is built after them and destroyed before them.
    CSoundChannel m_Channel{m_Rig.Window(), &m_Timers};
    std::vector<int16_t> m_Samples;
};

TEST_F(SoundChannelTest, VolumeAndPanUseTheChannelScales) {
    ASSERT_TRUE(m_Channel.Open(WriteTone(500)));
    ASSERT_TRUE(m_Channel.SetVolume(500));
    // SetVolume(500) stores the device value ChannelVolumeToDevice(500) = -1001, and GetVolume
    // maps it back to 500.
    EXPECT_EQ(m_Channel.GetDeviceVolume(), -1001);
    EXPECT_EQ(m_Channel.GetVolume(), 500);
    ASSERT_TRUE(m_Channel.SetPan(-100));
    EXPECT_EQ(m_Channel.GetDevicePan(), -152);
    EXPECT_EQ(m_Channel.GetPan(), -100);
    // -3319 is the device value of channel volume 100 in the scale table, so the reverse mapping
    // gives 100.
    ASSERT_TRUE(m_Channel.SetDeviceVolume(-3319));
    EXPECT_EQ(m_Channel.GetVolume(), 100);
}

TEST_F(SoundChannelTest, NothingOpenRefusesFadesAndRepeats) {
    // With no file open, every fade and play call returns false.
    EXPECT_FALSE(m_Channel.FadeIn(1, 100, 0));
    EXPECT_FALSE(m_Channel.FadeOut(100));
    EXPECT_FALSE(m_Channel.FadeVolume(10, 100));
    EXPECT_FALSE(m_Channel.FadePan(10, 100));
    EXPECT_FALSE(m_Channel.PlayTimes(3, 0));
    EXPECT_FALSE(m_Channel.Play(false, 0));
    EXPECT_FALSE(m_Channel.IsOpen());
}

TEST_F(SoundChannelTest, FadeOutSetsOneHundredAndOneValuesThenStops) {
    ASSERT_TRUE(m_Channel.Open(WriteTone(1000)));
    ASSERT_TRUE(m_Channel.Play(true, 0));
    ASSERT_TRUE(m_Channel.FadeOut(1500));
    // Step 0 sets the start value (1000); steps 1..100 follow every 15 ms down to 0.
    ASSERT_EQ(AdvanceUntilChange([&] { return Volume(); }, 1000), 990);
    // Once the first step lands at some time T, step k lands at T + 15·(k−1). After 14 ms the
    // previous value holds, and 1 ms later the next value appears.
    for (int32_t step = 2; step <= 100; ++step) {
        m_Rig.Advance(14);
        ASSERT_EQ(Volume(), 1000 - 10 * (step - 1)) << step;
        ASSERT_TRUE(m_Channel.IsPlaying()) << step;
        m_Rig.Advance(1);
        // Step 100 reaches 0 and stops the channel, so only its playing state is checked, after
        // the loop.
        if (step < 100) {
            ASSERT_EQ(Volume(), 1000 - 10 * step) << step;
        }
    }
    EXPECT_FALSE(m_Channel.IsPlaying());
}

TEST_F(SoundChannelTest, SetVolumeDuringFadeOutStopsAtOnce) {
    ASSERT_TRUE(m_Channel.Open(WriteTone(1000)));
    ASSERT_TRUE(m_Channel.Play(true, 0));
    ASSERT_TRUE(m_Channel.FadeOut(1500));
    m_Rig.Advance(400);
    EXPECT_TRUE(m_Channel.IsPlaying());
    EXPECT_LT(Volume(), 1000);
    // Setting the volume cancels the fade and stops playback.
    ASSERT_TRUE(m_Channel.SetVolume(800));
    EXPECT_FALSE(m_Channel.IsPlaying());
    m_Rig.Advance(100);
    EXPECT_EQ(Volume(), 800);  // no step came after the cancel
}

TEST_F(SoundChannelTest, PauseDuringAFadeResumesItWhereItStood) {
    ASSERT_TRUE(m_Channel.Open(WriteTone(1000)));
    ASSERT_TRUE(m_Channel.SetVolume(0));
    ASSERT_TRUE(m_Channel.Play(true, 0));
    ASSERT_TRUE(m_Channel.FadeVolume(1000, 1500));
    // A fade from 0 to 1000 over 1500 ms moves 10 per step, so 330 is reached after 33 steps.
    int32_t volume = 0;
    while (volume < 330) volume = AdvanceUntilChange([&] { return Volume(); }, volume);
    ASSERT_EQ(volume, 330);
    // Pausing freezes both the sound and the fade; 1000 ms later the volume is unchanged.
    ASSERT_TRUE(m_Channel.Pause());
    m_Rig.Advance(1000);
    EXPECT_EQ(Volume(), 330);
    EXPECT_FALSE(m_Channel.IsPlaying());
    ASSERT_TRUE(m_Channel.Replay());
    // After Replay the fade keeps its 15 ms spacing, so 14 ms later no step has come yet.
    m_Rig.Advance(14);
    EXPECT_EQ(Volume(), 330);
    EXPECT_EQ(AdvanceUntilChange([&] { return Volume(); }, 330), 340);
    EXPECT_TRUE(m_Channel.IsPlaying());
}

TEST_F(SoundChannelTest, ShortFadeInTakesOneStep) {
    ASSERT_TRUE(m_Channel.Open(WriteTone(1000)));
    ASSERT_TRUE(m_Channel.SetVolume(700));
    // Ten ms is shorter than one 15 ms step, so the fade from 0 reaches the volume set before
    // (700) in a single step. The channel is expected to be playing and looping.
    ASSERT_TRUE(m_Channel.FadeIn(0, 10, 0));
    EXPECT_EQ(Volume(), 0);
    EXPECT_TRUE(m_Channel.IsPlaying());
    EXPECT_TRUE(m_Channel.IsLoop());
    EXPECT_EQ(AdvanceUntilChange([&] { return Volume(); }, 0), 700);
}

TEST_F(SoundChannelTest, FadePanMovesThePan) {
    ASSERT_TRUE(m_Channel.Open(WriteTone(1000)));
    ASSERT_TRUE(m_Channel.Play(true, 0));
    // 150 ms is 10 steps, so each step moves the pan by 100.
    ASSERT_TRUE(m_Channel.FadePan(-1000, 150));
    ASSERT_EQ(AdvanceUntilChange([&] { return m_Channel.GetPan(); }, 0), -100);
    m_Rig.Advance(15 * 4);
    EXPECT_EQ(m_Channel.GetPan(), -500);
    // 200 ms covers the remaining steps. The pan stays at -1000 and the looping sound keeps
    // playing after the fade ends.
    m_Rig.Advance(200);
    EXPECT_EQ(m_Channel.GetPan(), -1000);
    EXPECT_TRUE(m_Channel.IsPlaying());
}

TEST_F(SoundChannelTest, PlayTimesPlaysBackToBack) {
    ASSERT_TRUE(m_Channel.Open(WriteTone(300)));
    const size_t start = m_Rig.FramesHeard();
    ASSERT_TRUE(m_Channel.PlayTimes(3, 0));
    // Three copies of 300 ms are 900 ms, so the sound still plays at 850 ms and has stopped by
    // 1000 ms.
    m_Rig.Advance(850);
    EXPECT_TRUE(m_Channel.IsPlaying());
    m_Rig.Advance(150);
    EXPECT_FALSE(m_Channel.IsPlaying());
    // Three copies, each restarted within a few ms of the previous end.
    size_t at = start;
    for (int copy = 0; copy < 3; ++copy) {
        size_t gap = 0;
        // Checks the left samples of two frames in a row, because the tone's own first frame is
        // zero; a restarted copy therefore stops the count at its first frame. The scan is limited
        // to 5 ms.
        while (gap < 5 * 44 && m_Rig.heard[2 * (at + gap)] == 0 &&
               m_Rig.heard[2 * (at + gap) + 2] == 0)
            ++gap;
        // A gap of at most about 3 ms between copies is allowed.
        EXPECT_LE(gap, 3u * 44) << copy;
        at += gap;
        ASSERT_TRUE(std::equal(m_Samples.begin(), m_Samples.end(), m_Rig.heard.begin() + 2 * at))
            << copy;
        at += m_Samples.size() / 2;
    }
    // Nothing but silence follows the third copy.
    for (size_t i = 2 * at; i < m_Rig.heard.size(); ++i) ASSERT_EQ(m_Rig.heard[i], 0);
}

TEST_F(SoundChannelTest, PlayTimesOneAndZero) {
    ASSERT_TRUE(m_Channel.Open(WriteTone(300)));
    // A single play is expected to be over within 250 ms.
    ASSERT_TRUE(m_Channel.PlayTimes(1, 100));
    m_Rig.Advance(250);
    EXPECT_FALSE(m_Channel.IsPlaying());
    // A count of zero plays looping, and the sound is still playing 1000 ms later.
    ASSERT_TRUE(m_Channel.PlayTimes(0, 0));
    m_Rig.Advance(1000);
    EXPECT_TRUE(m_Channel.IsPlaying());
    EXPECT_TRUE(m_Channel.IsLoop());
}

}  // namespace
