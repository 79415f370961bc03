#include "app/frame_controller.h"

#include <gtest/gtest.h>

#include <vector>

#include "app/stopwatch.h"
#include "virtual_clock_fixture.h"

namespace {

class FrameControllerTest : public VirtualClockFixture {
protected:
    // Runs frames whose move phase takes the given times; returns each frame's length.
    std::vector<uint32_t> RunFrames(IFrameController& controller,
                                    const std::vector<uint32_t>& moves) {
        std::vector<uint32_t> lengths;
        for (uint32_t move : moves) {
            const uint32_t start = Now();
            controller.BeginFrame();
            m_Clock.Advance(move);
            controller.EndFrame();
            lengths.push_back(Now() - start);
        }
        return lengths;
    }
};

TEST_F(FrameControllerTest, OnTimeFramesAlternateSixteenAndSeventeen) {
    CFrameController controller;
    EXPECT_EQ(controller.GetFps(), 60);
    const auto lengths = RunFrames(controller, {0, 5, 16, 3, 0, 10});
    EXPECT_EQ(lengths, (std::vector<uint32_t>{16, 17, 16, 17, 17, 16}));
    EXPECT_EQ(Now(), kStart + 99);
    EXPECT_FALSE(controller.IsSkipDraw());
}

struct LateCase {
    const char* name;
    bool basic;
    uint32_t move;       // ms spent in the first frame
    bool skip;           // skip flag after it
    uint32_t nextFrame;  // length of the following frame with no work
};

TEST_F(FrameControllerTest, LateFramesSkipDrawsAndResynchronise) {
    const LateCase cases[] = {
        // 20 ms: late by less than one more frame; the schedule keeps base + 17.
        {"late 20", false, 20, true, 14},
        // 116 ms: 100 ms behind (six frames): skip, base = now - 100, next frame at once.
        {"late 116", false, 116, true, 0},
        {"late 100", false, 100, false, 0},
        // Over 250 ms behind: give up catching up, start again from now.
        {"late 300", false, 300, false, 17},
        // The basic kind skips only from three frames behind.
        {"basic 20", true, 20, false, 13},
        {"basic 64", true, 64, true, 0},
        {"basic 300", true, 300, false, 17},
    };
    for (const LateCase& c : cases) {
        SCOPED_TRACE(c.name);
        CFrameController game;
        CBasicFrameController basic;
        IFrameController& controller = c.basic ? static_cast<IFrameController&>(basic) : game;
        const uint32_t start = Now();
        RunFrames(controller, {c.move});
        EXPECT_EQ(Now(), start + c.move);  // a late frame never sleeps
        EXPECT_EQ(controller.IsSkipDraw(), c.skip);
        EXPECT_EQ(RunFrames(controller, {0}).front(), c.nextFrame);
    }
}

TEST_F(FrameControllerTest, LongMoveResetsTheSchedule) {
    CFrameController controller;
    controller.BeginFrame();
    m_Clock.Advance(31);
    EXPECT_EQ(controller.CheckMove(), 31u);
    m_Clock.Advance(1);
    EXPECT_EQ(controller.CheckMove(), 0u);  // 32 ms: base := now
    EXPECT_FALSE(controller.IsSkipDraw());
    const uint32_t start = Now();
    controller.EndFrame();
    EXPECT_EQ(Now(), start + 16);
}

TEST_F(FrameControllerTest, SetFpsRestartsOnlyOnAChange) {
    CFrameController controller;
    m_Clock.Advance(5);
    controller.SetFps(60);  // same value: the schedule keeps its base
    EXPECT_EQ(RunFrames(controller, {0}).front(), 11u);
    controller.SetFps(30);
    EXPECT_EQ(controller.GetFps(), 30);
    EXPECT_EQ(RunFrames(controller, {0, 0}), (std::vector<uint32_t>{33, 33}));
    controller.SetFps(0);  // not a frame rate
    EXPECT_EQ(controller.GetFps(), 30);
    EXPECT_EQ(CFrameController(0).GetFps(), 60);
}

TEST(FrameControllerWrapTest, KeepsPaceAcrossTheClockWrapAround) {
    platform::VirtualClock clock(0xFFFFFFF0u);
    platform::SetClock(&clock);
    CFrameController controller;
    std::vector<uint32_t> lengths;
    for (int i = 0; i < 4; ++i) {
        const uint32_t start = clock.Now();
        controller.BeginFrame();
        controller.EndFrame();
        lengths.push_back(clock.Now() - start);
    }
    platform::SetClock(nullptr);
    EXPECT_EQ(lengths, (std::vector<uint32_t>{16, 17, 16, 17}));
}

struct BurstCase {
    const char* name;
    uint32_t move;     // ms of work in the frame that ends with the burst
    int32_t wakeAt;    // ms after the frame's start the wait ends early; -1: it runs out
    uint32_t begun;    // frame times begun when EndFrames returns
    uint32_t endedAt;  // ms after the frame's start EndFrames returns
};

TEST_F(FrameControllerTest, BurstsWaitThroughFrameTimesAndKeepTheSchedule) {
    const BurstCase cases[] = {
        // Six frames of 16 or 17 ms: the wait runs to the start of the sixth after this one.
        {"whole burst", 2, -1, 6, 99},
        // Input 40 ms in: the frames from 16 and 33 ms have begun; the second runs now.
        {"input two frames on", 2, 40, 2, 40},
        // Input within the frame's own time: an ordinary end, sleeping to the next frame.
        {"input in the first", 2, 10, 1, 16},
        // Already late: no burst, the ordinary late path.
        {"late", 20, -1, 1, 20},
    };
    for (const BurstCase& c : cases) {
        SCOPED_TRACE(c.name);
        CFrameController controller;
        const uint32_t start = Now();
        controller.BeginFrame();
        m_Clock.Advance(c.move);
        uint32_t asked = 0;
        const uint32_t begun = controller.EndFrames(6, [&](uint32_t ms) {
            asked = ms;
            m_Clock.Advance(c.wakeAt < 0 ? ms : uint32_t(c.wakeAt) - (Now() - start));
        });
        EXPECT_EQ(begun, c.begun);
        EXPECT_EQ(Now() - start, c.endedAt);
        if (c.move < 16) EXPECT_EQ(asked, 99 - c.move);
        EXPECT_EQ(controller.IsSkipDraw(), c.move > 16);  // late by less than a frame
    }
    // After a whole burst the schedule goes on from the last frame's start: 16 + 17 + 16 +
    // 17 + 17 + 16 = 99 ms of a hundred, then the next frame ends at 117.
    CFrameController controller;
    const uint32_t start = Now();
    (void)controller.EndFrames(6, [&](uint32_t ms) { m_Clock.Advance(ms); });
    EXPECT_EQ(Now() - start, 99u);
    controller.EndFrame();
    EXPECT_EQ(Now() - start, 116u);
}

class StopwatchTest : public VirtualClockFixture {};

TEST_F(StopwatchTest, AccumulatesRunsAndKeepsRunningOnElapsed) {
    CStopwatch watch;
    EXPECT_EQ(watch.Elapsed(), 0u);  // never started: nothing counted
    EXPECT_EQ(watch.Stop(), 0u);
    watch.Start();
    m_Clock.Advance(10);
    EXPECT_EQ(watch.Elapsed(), 10u);
    m_Clock.Advance(5);
    EXPECT_EQ(watch.Pause(), 5u);  // the run since Elapsed restarted it
    EXPECT_EQ(watch.Elapsed(), 15u);
    EXPECT_EQ(watch.Pause(), 0u);  // already paused
    m_Clock.Advance(100);
    watch.Continue();
    m_Clock.Advance(7);
    EXPECT_EQ(watch.Elapsed(), 22u);
    watch.SetElapsed(1000);
    m_Clock.Advance(3);
    EXPECT_EQ(watch.Stop(), 3u);
    EXPECT_EQ(watch.Elapsed(), 1003u);
    watch.Clear();
    EXPECT_EQ(watch.Elapsed(), 0u);
    EXPECT_FALSE(watch.IsRunning());
}

}  // namespace
