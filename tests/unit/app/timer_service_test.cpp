#include "app/timer_service.h"

#include <gtest/gtest.h>

#include <mutex>
#include <vector>

#include "virtual_clock_fixture.h"

namespace {

// Exposes the id counter so the wrap-around can be reached.
class TestTimerService : public CTimerService {
public:
    using CTimerService::_SetLastTimerId;
};

class TimerServiceTest : public VirtualClockFixture {
protected:
    // A callback that records the virtual time of each firing under the given name.
    CTimerService::Callback Recorder(int name) {
        return [this, name] {
            std::lock_guard lock(m_Mutex);
            m_Firings.emplace_back(name, platform::GetClock().Now() - kStart);
        };
    }
    std::vector<std::pair<int, uint32_t>> Firings() {
        std::lock_guard lock(m_Mutex);
        return m_Firings;
    }

    TestTimerService m_Service;

private:
    std::mutex m_Mutex;
    std::vector<std::pair<int, uint32_t>> m_Firings;
};

using FiringList = std::vector<std::pair<int, uint32_t>>;

TEST_F(TimerServiceTest, IdsStartAtTwoAndSkipReservedValuesAndLiveTimers) {
    EXPECT_EQ(m_Service.AddTimer({}, 10, 10, 0), 0u);
    EXPECT_EQ(m_Service.AddTimer(Recorder(0), 10, 10, 0), 2u);
    EXPECT_EQ(m_Service.AddTimer(Recorder(0), 10, 10, 0), 3u);
    m_Service._SetLastTimerId(4294967292u);
    EXPECT_EQ(m_Service.AddTimer(Recorder(0), 10, 10, 0), 4294967293u);
    EXPECT_EQ(m_Service.AddTimer(Recorder(0), 10, 10, 0), 1u);
    // 2 and 3 still belong to live timers.
    EXPECT_EQ(m_Service.AddTimer(Recorder(0), 10, 10, 0), 4u);
}

TEST_F(TimerServiceTest, FiresAfterTheFirstDelayThenAtTheIntervalUpToTheLimit) {
    m_Service.AddTimer(Recorder(1), 20, 15, 1);  // once
    m_Service.AddTimer(Recorder(3), 5, 15, 3);   // three times
    const uint32_t endless = m_Service.AddTimer(Recorder(0), 100, 30, 0);
    ASSERT_TRUE(m_Service.Start());
    m_Clock.Advance(200);
    m_Service.KillTimer(endless);
    m_Clock.Advance(100);
    m_Service.Stop();
    EXPECT_EQ(
        Firings(),
        (FiringList{{3, 5}, {1, 20}, {3, 20}, {3, 35}, {0, 100}, {0, 130}, {0, 160}, {0, 190}}));
}

TEST_F(TimerServiceTest, PausedTimerResumesThePausedTimeLater) {
    const uint32_t id = m_Service.AddTimer(Recorder(0), 100, 100, 2);
    ASSERT_TRUE(m_Service.Start());
    m_Clock.Advance(40);
    m_Service.PauseTimer(id);
    m_Clock.Advance(100);  // nothing fires at 100 while paused
    m_Service.ResumeTimer(id);
    m_Clock.Advance(400);
    m_Service.Stop();
    EXPECT_EQ(Firings(), (FiringList{{0, 200}, {0, 300}}));
}

TEST_F(TimerServiceTest, CallbacksMayChangeTimersAndKillAllStopsEverything) {
    uint32_t self = 0;
    self = m_Service.AddTimer(
        [this, &self] {
            Recorder(1)();
            m_Service.KillTimer(self);
            m_Service.AddTimer(Recorder(2), 10, 10, 0);
        },
        10, 10, 0);
    ASSERT_TRUE(m_Service.Start());
    m_Clock.Advance(35);
    m_Service.KillAllTimers();
    m_Clock.Advance(100);
    m_Service.Stop();
    EXPECT_EQ(Firings(), (FiringList{{1, 10}, {2, 20}, {2, 30}}));
}

}  // namespace

namespace {

// The service sleeps until its next timer: a timer added or resumed while it sleeps with
// nothing due (or nothing at all) still fires on time.
TEST_F(TimerServiceTest, TimersAddedOrResumedWhileTheServiceSleepsFireOnTime) {
    ASSERT_TRUE(m_Service.Start());
    m_Clock.Advance(500);  // no timer: the service sleeps through
    m_Service.AddTimer(Recorder(1), 30, 30, 2);
    m_Clock.Advance(20);
    const uint32_t later = m_Service.AddTimer(Recorder(2), 1000, 10, 1);
    const uint32_t soon = m_Service.AddTimer(Recorder(3), 15, 15, 0);
    m_Service.PauseTimer(soon);
    m_Clock.Advance(100);
    m_Service.ResumeTimer(soon);  // paused 100 ms: the first firing moves from 535 to 635
    m_Clock.Advance(20);
    m_Service.KillTimer(later);
    m_Service.KillTimer(soon);
    m_Clock.Advance(100);
    m_Service.Stop();
    EXPECT_EQ(Firings(), (FiringList{{1, 530}, {1, 560}, {3, 635}}));
}

}  // namespace
