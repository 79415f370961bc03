/*
 * Exercises reentrant critical sections, the scoped CCriticalLock, auto- and manual-reset CEvent,
 * CThread start, stop and sleep, and CThreadRegistry counting and waiting. Most tests use
 * VirtualClockFixture, so sleeps and timed waits run on virtual time and are compared with exact
 * offsets from kStart. LogCapture counts warnings, so a test can check that a misuse is reported
 * exactly once and then tolerated.
 */
#include "app/thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "app/critical_lock.h"
#include "app/critical_section.h"
#include "app/event.h"
#include "app/thread_registry.h"
#include "platform/log.h"
#include "virtual_clock_fixture.h"

namespace {

// Collects warning lines while alive.
class LogCapture {
public:
    LogCapture() {
        // The sink may be called from any thread, so lines are appended under m_Mutex; only levels
        // at or below Warning in the enum are kept.
        platform::SetLogSink([this](platform::LogLevel level, std::string_view line) {
            std::lock_guard lock(m_Mutex);
            if (level <= platform::LogLevel::Warning) m_Lines.emplace_back(line);
        });
    }
    ~LogCapture() { platform::SetLogSink({}); }
    size_t Count() {
        std::lock_guard lock(m_Mutex);
        return m_Lines.size();
    }

private:
    std::mutex m_Mutex;
    std::vector<std::string> m_Lines;
};

TEST(CriticalSectionTest, CountsReentrantHoldsAndIgnoresUnbalancedLeave) {
    LogCapture log;
    CCriticalSection section;
    section.Enter();
    section.Enter();
    EXPECT_EQ(section.GetCount(), 2);
    section.Leave();
    section.Leave();
    EXPECT_EQ(section.GetCount(), 0);
    section.Leave();  // unbalanced: logged, count stays 0, lock still usable
    EXPECT_EQ(section.GetCount(), 0);
    // The single warning counted is the unbalanced Leave above; balanced calls log nothing.
    EXPECT_EQ(log.Count(), 1u);
    section.Enter();
    section.Enter();
    section.LeaveAll();
    EXPECT_EQ(section.GetCount(), 0);
}

TEST(CriticalSectionTest, LeaveFromAnotherThreadDoesNotReleaseTheHolder) {
    LogCapture log;
    CCriticalSection section;
    section.Enter();
    // Leave on a thread that does not hold the section is refused: the count stays 1 and one
    // warning is logged.
    std::thread([&] { section.Leave(); }).join();
    EXPECT_EQ(section.GetCount(), 1);
    EXPECT_EQ(log.Count(), 1u);
    std::atomic<bool> entered{false};
    // This thread blocks in Enter until the main thread's Leave below, so entered becomes true
    // only after a real hand-over.
    std::thread other([&] {
        section.Enter();
        entered = true;
        section.Leave();
    });
    section.Leave();
    other.join();
    EXPECT_TRUE(entered);
    EXPECT_EQ(section.GetCount(), 0);
}

TEST(CriticalLockTest, ReleasesOnlyItsOwnHolds) {
    LogCapture log;
    CCriticalSection section;
    section.Enter();  // an outer hold the scope must not release
    {
        CCriticalLock lock(section);
        EXPECT_EQ(section.GetCount(), 2);
        lock.Leave();  // give it up while waiting...
        EXPECT_EQ(section.GetCount(), 1);
        lock.Leave();  // ...one Leave too many is ignored
        EXPECT_EQ(section.GetCount(), 1);
        lock.Enter();
        lock.Enter();
        EXPECT_EQ(section.GetCount(), 3);
    }
    // At scope end the lock gives back only the two holds it took after re-entering, so 3 - 2
    // leaves the outer hold, 1.
    EXPECT_EQ(section.GetCount(), 1);
    // The one warning is the extra lock.Leave; releasing the lock's holds at scope end logs
    // nothing.
    EXPECT_EQ(log.Count(), 1u);
    section.Leave();
    CCriticalLock none(nullptr);  // a null lock does nothing
    none.Leave();
}

class EventTest : public VirtualClockFixture {};

TEST_F(EventTest, AutoAndManualResetAndTimeouts) {
    CEvent autoEvent;
    CEvent manualEvent(CEvent::Kind::ManualReset);
    EXPECT_FALSE(autoEvent.IsSet());
    EXPECT_EQ(autoEvent.Wait(0), CEvent::kWaitTimeout);

    autoEvent.Set();
    manualEvent.Set();
    EXPECT_TRUE(autoEvent.IsSet());
    // A successful wait consumes the auto-reset event, while the manual-reset one stays set across
    // two waits.
    EXPECT_EQ(autoEvent.Wait(0), CEvent::kWaitSignaled);
    EXPECT_FALSE(autoEvent.IsSet());  // the wait reset it
    EXPECT_EQ(manualEvent.Wait(0), CEvent::kWaitSignaled);
    EXPECT_EQ(manualEvent.Wait(0), CEvent::kWaitSignaled);
    manualEvent.Reset();

    const uint32_t start = Now();
    // On the virtual clock a timed-out wait moves time forward by exactly its timeout.
    EXPECT_EQ(manualEvent.Wait(40), CEvent::kWaitTimeout);
    EXPECT_EQ(Now(), start + 40);
}

TEST_F(EventTest, CreateRenewsAndCloseDisables) {
    CEvent event(CEvent::Kind::ManualReset);
    event.Set();
    EXPECT_TRUE(event.Create());
    EXPECT_FALSE(event.IsSet());
    event.CloseHandle();
    EXPECT_EQ(event.GetHandle(), nullptr);
    event.Set();
    EXPECT_FALSE(event.IsSet());
    // After CloseHandle, Set is ignored and waits fail instead of timing out.
    EXPECT_EQ(event.Wait(10), CEvent::kWaitFailed);
    EXPECT_TRUE(event.Create());
    event.Set();
    EXPECT_EQ(event.Wait(10), CEvent::kWaitSignaled);
}

TEST_F(EventTest, SetFromAnotherThreadEndsAWait) {
    CEvent event;
    uint32_t woke = 0;
    uint32_t result = 0;
    // result and woke are plain variables: the join below orders their writes before the checks
    // read them.
    std::thread waiter = platform::StartEngineThread([&] {
        result = event.Wait(CEvent::kInfinite);
        woke = platform::GetClock().Now();
    });
    // The waiter has no deadline, so advancing 25 ms and then setting the event makes it wake at
    // kStart + 25.
    m_Clock.Advance(25);
    event.Set();
    waiter.join();
    EXPECT_EQ(result, CEvent::kWaitSignaled);
    EXPECT_EQ(woke, kStart + 25);
}

// A thread that notes each run and sleeps in steps until asked to stop.
class CountingThread : public CThread {
public:
    // Stop in the destructor ends the body before m_Notes and m_Mutex are destroyed, since Run
    // still uses them.
    ~CountingThread() override { Stop(); }
    void Run() override {
        Note("begin");
        while (IsRunning()) Sleep(10);
        Note("end");
    }
    void Note(const char* what) {
        std::lock_guard lock(m_Mutex);
        m_Notes.emplace_back(what);
    }
    std::vector<std::string> Notes() {
        std::lock_guard lock(m_Mutex);
        return m_Notes;
    }

private:
    std::mutex m_Mutex;
    std::vector<std::string> m_Notes;
};

class ThreadTest : public VirtualClockFixture {};

TEST_F(ThreadTest, StartStopAndStartAgainRunsTheBodyTwice) {
    CountingThread thread;
    EXPECT_EQ(thread.GetThreadId(), -1);
    EXPECT_EQ(thread.GetPriority(), 0);
    EXPECT_FALSE(thread.SetPriority(CThread::kPriorityHighest));

    ASSERT_TRUE(thread.Start());
    EXPECT_TRUE(thread.IsRunning());
    const int firstId = thread.GetThreadId();
    EXPECT_GT(firstId, 0);
    // A started thread is registered; Stop below removes it and brings the count back to 0.
    EXPECT_EQ(CThreadRegistry::GetInstance().GetCount(), 1);
    EXPECT_TRUE(thread.SetPriority(CThread::kPriorityHighest));
    EXPECT_EQ(thread.GetPriority(), CThread::kPriorityHighest);
    m_Clock.Advance(35);

    // The second start first ends the running body.
    ASSERT_TRUE(thread.Start());
    EXPECT_NE(thread.GetThreadId(), firstId);
    // The new thread starts at kPriorityNormal; the highest priority set on the first thread is
    // not carried over.
    EXPECT_EQ(thread.GetPriority(), CThread::kPriorityNormal);
    m_Clock.Advance(20);
    thread.Stop();
    EXPECT_FALSE(thread.IsRunning());
    EXPECT_EQ(thread.GetThreadId(), -1);
    EXPECT_EQ(CThreadRegistry::GetInstance().GetCount(), 0);
    // Two begin/end pairs: one from the body ended by the second Start, one from Stop.
    EXPECT_EQ(thread.Notes(), (std::vector<std::string>{"begin", "end", "begin", "end"}));
}

// A body that sleeps once and notes when it woke.
class SleepOnce : public IRunnable {
public:
    SleepOnce(CThread& thread, uint32_t ms, uint32_t& woke)
        : m_Thread(thread), m_Ms(ms), m_Woke(woke) {}
    void Run() override {
        m_Thread.Sleep(m_Ms);
        m_Woke = platform::GetClock().Now();
    }

private:
    CThread& m_Thread;
    uint32_t m_Ms;
    uint32_t& m_Woke;
};

TEST_F(ThreadTest, SleepIsCutShortByRequestStopAndOnlyWorksOnItsThread) {
    CThread thread;
    uint32_t woke = 0;
    ASSERT_TRUE(thread.StartWith(std::make_unique<SleepOnce>(thread, 1000, woke)));
    thread.Sleep(500);  // not the thread's own: does nothing
    EXPECT_EQ(Now(), kStart);
    m_Clock.Advance(30);
    thread.RequestStop();
    thread.Stop();
    // The 1000 ms sleep ended at the 30 ms mark, when RequestStop was called.
    EXPECT_EQ(woke, kStart + 30);

    // Sleep(0) returns at once; a body that ends by itself leaves the registry.
    ASSERT_TRUE(thread.StartWith(std::make_unique<SleepOnce>(thread, 0, woke)));
    // WaitAll returns once the body has ended; woke stays kStart + 30 because Sleep(0) returned
    // without time moving.
    CThreadRegistry::GetInstance().WaitAll();
    EXPECT_EQ(woke, kStart + 30);
    // The body ended by itself, so IsRunning is already false before Stop is called.
    EXPECT_FALSE(thread.IsRunning());
    thread.Stop();
}

// A body that asks its thread for its id at once.
class AskId : public IRunnable {
public:
    AskId(CThread& thread, int& id) : m_Thread(thread), m_Id(id) {}
    // GetThreadId is read as the first act of the body, so the id has to be set already when Run
    // begins.
    void Run() override { m_Id = m_Thread.GetThreadId(); }

private:
    CThread& m_Thread;
    int& m_Id;
};

TEST_F(ThreadTest, BodyMayUseItsThreadObjectAtOnce) {
    LogCapture log;  // a stalled virtual clock would warn
    CThread thread;
    int seen = 0;
    ASSERT_TRUE(thread.StartWith(std::make_unique<AskId>(thread, seen)));
    CThreadRegistry::GetInstance().WaitAll();
    EXPECT_EQ(seen, thread.GetThreadId());
    thread.Stop();
    EXPECT_EQ(log.Count(), 0u);
}

TEST_F(ThreadTest, WaitAllReturnsWhenEveryThreadHasEnded) {
    CThread first;
    CThread second;
    uint32_t firstWoke = 0;
    uint32_t secondWoke = 0;
    ASSERT_TRUE(first.StartWith(std::make_unique<SleepOnce>(first, 40, firstWoke)));
    ASSERT_TRUE(second.StartWith(std::make_unique<SleepOnce>(second, 90, secondWoke)));
    EXPECT_EQ(CThreadRegistry::GetInstance().GetCount(), 2);
    CThreadRegistry::GetInstance().WaitAll();  // the waiting driver moves virtual time
    // Each sleeper wakes exactly at its own deadline, 40 and 90 ms after kStart, though only
    // WaitAll drove the clock.
    EXPECT_EQ(firstWoke, kStart + 40);
    EXPECT_EQ(secondWoke, kStart + 90);
    EXPECT_EQ(CThreadRegistry::GetInstance().GetCount(), 0);
}

// StopAll acts once per process, so it runs in a child process of its own.
class StopAllFromWorker : public IRunnable {
public:
    explicit StopAllFromWorker(std::atomic<int>& result) : m_Result(result) {}
    void Run() override {
        // The second call checks that StopAll acts only once. The result packs the first outcome
        // as 1, the second as 2, and four times the remaining thread count.
        const bool first = CThreadRegistry::GetInstance().StopAll();
        const bool second = CThreadRegistry::GetInstance().StopAll();
        m_Result =
            (first ? 1 : 0) + (second ? 2 : 0) + 4 * CThreadRegistry::GetInstance().GetCount();
    }

private:
    std::atomic<int>& m_Result;
};

void StopAllScenario() {
    platform::VirtualClock clock;
    platform::SetClock(&clock);
    CountingThread a;
    CountingThread b;
    CThread worker;
    std::atomic<int> result{-1};
    bool ok =
        a.Start() && b.Start() && worker.StartWith(std::make_unique<StopAllFromWorker>(result));
    worker.Stop();  // returns once StopAll has seen only the worker left
    // 1 + 4 means the first StopAll returned true, the second false, and one thread, the worker,
    // was left. Both a and b noted begin and end.
    ok = ok && result == 1 + 4 && !a.IsRunning() && !b.IsRunning() && a.Notes().size() == 2 &&
         b.Notes().size() == 2;
    a.Stop();
    b.Stop();
    platform::SetClock(nullptr);
    std::exit(ok ? 0 : 1);
}

TEST(ThreadRegistryDeathTest, StopAllFromARegisteredThreadLeavesOnlyTheCaller) {
    // The threadsafe style runs the death test in a freshly started copy of the test binary
    // instead of a plain fork of this multi-threaded process.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(StopAllScenario(), ::testing::ExitedWithCode(0), "");
}

}  // namespace
