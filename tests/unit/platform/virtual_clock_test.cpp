/*
 * Checks a virtual clock that the fixture installs as the global clock, starting at 1000 ms. Time
 * moves only when the driving thread sleeps, advances the clock or waits with a timeout, and
 * threads started through StartEngineThread sleep and wait against that virtual time. TearDown
 * uninstalls the clock, so each test starts from the same time.
 */
#include "platform/virtual_clock.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

class VirtualClockTest : public ::testing::Test {
protected:
    void SetUp() override { platform::SetClock(&m_Clock); }
    void TearDown() override { platform::SetClock(nullptr); }
    platform::VirtualClock m_Clock{1000};
};

TEST_F(VirtualClockTest, DriverSleepAdvancesTimeAtOnce) {
    EXPECT_EQ(m_Clock.Now(), 1000u);
    platform::GetClock().Sleep(16);
    EXPECT_EQ(m_Clock.Now(), 1016u);
}

// All three sleep deadlines fall inside the single Advance(100), yet the worker sees each exact
// deadline rather than the end of the advance.
TEST_F(VirtualClockTest, EngineThreadWakesExactlyAtItsDeadline) {
    std::vector<uint32_t> wakes;
    std::thread worker = platform::StartEngineThread([&] {
        for (int i = 0; i < 3; ++i) {
            platform::GetClock().Sleep(10);
            wakes.push_back(platform::GetClock().Now());
        }
    });
    m_Clock.Advance(100);
    worker.join();
    EXPECT_EQ(wakes, (std::vector<uint32_t>{1010, 1020, 1030}));
    EXPECT_EQ(m_Clock.Now(), 1100u);
}

TEST_F(VirtualClockTest, TimedWaitEndsOnSetOrDeadline) {
    platform::ClockEvent event(false);
    uint32_t timedOutAt = 0;
    bool firstResult = true;
    bool secondResult = false;
    std::thread worker = platform::StartEngineThread([&] {
        firstResult = event.Wait(50);
        timedOutAt = platform::GetClock().Now();
        secondResult = event.Wait(platform::kInfinite);
    });
    // Advancing by 60 passes the 50-step timeout, so the first Wait fails at 1050; the Set that
    // follows then ends the infinite wait.
    m_Clock.Advance(60);
    event.Set();
    worker.join();
    EXPECT_FALSE(firstResult);
    EXPECT_EQ(timedOutAt, 1050u);
    EXPECT_TRUE(secondResult);
    EXPECT_FALSE(event.IsSet());  // auto reset
}

TEST_F(VirtualClockTest, ListenersSeeEveryStep) {
    uint32_t covered = 0;
    // Only the two advances made while the listener is registered count, giving 33 + 17 = 50; the
    // later advance of 5 is not seen.
    int id = m_Clock.AddAdvanceListener([&](uint32_t from, uint32_t to) { covered += to - from; });
    m_Clock.Advance(33);
    m_Clock.Advance(17);
    m_Clock.RemoveAdvanceListener(id);
    m_Clock.Advance(5);
    EXPECT_EQ(covered, 50u);
}

TEST_F(VirtualClockTest, DriverWaitWithTimeoutAdvancesItself) {
    platform::ClockEvent event(true);
    EXPECT_FALSE(event.Wait(25));
    EXPECT_EQ(m_Clock.Now(), 1025u);
}

}  // namespace

namespace {

TEST_F(VirtualClockTest, LocalTimeStartsAtTheEpochAndFollowsVirtualTime) {
    const platform::LocalTime start = m_Clock.GetLocalTime();
    EXPECT_EQ(start.year, 2024);
    EXPECT_EQ(start.month, 4);
    EXPECT_EQ(start.day, 1);
    EXPECT_EQ(start.hour, 10);
    EXPECT_EQ(start.minute, 0);
    // 61500 ms is 1 minute 1.5 seconds, so the local time shows minute 1 and second 1, with the
    // half second dropped.
    m_Clock.Advance(61500);
    const platform::LocalTime later = m_Clock.GetLocalTime();
    EXPECT_EQ(later.minute, 1);
    EXPECT_EQ(later.second, 1);
}

}  // namespace
