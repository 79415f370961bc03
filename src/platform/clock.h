// Time for the whole engine: a millisecond counter that wraps at 2^32 (the way the
// multimedia timer counts), sleeps, and events whose timed waits run on the same clock.
// The real clock follows the machine; the virtual clock (virtual_clock.h) moves only
// when the thread that drives it sleeps, so headless runs repeat exactly.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>

namespace platform {

constexpr uint32_t kInfinite = 0xFFFFFFFFu;

class ClockEvent;

// A date and time of day as the player's clock shows it.
struct LocalTime {
    int year = 0;
    int month = 0;  // 1..12
    int day = 0;    // 1..31
    int hour = 0;
    int minute = 0;
    int second = 0;
};

// The date and time for seconds since 1970: in the machine's time zone, or in UTC.
LocalTime ToCalendarTime(int64_t secondsSinceEpoch, bool machineZone);

class Clock {
public:
    virtual ~Clock() = default;

    // Milliseconds, wrapping.
    virtual uint32_t Now() = 0;
    // The date and time of day (save stamps): the machine's local time.
    virtual LocalTime GetLocalTime();
    virtual void Sleep(uint32_t milliseconds) = 0;

    // Waits until the event is set or the time is up; the event's lock is held on entry
    // and on return. True when the event was seen set.
    virtual bool WaitEvent(ClockEvent& event, std::unique_lock<std::mutex>& lock,
                           uint32_t milliseconds) = 0;
    // Called with the event's lock held whenever the event is set.
    virtual void OnEventSet(ClockEvent& event) {}

    // Engine threads are counted from the moment they are created (on the creating thread),
    // entered on the new thread, and ended when their body returns, so that a virtual clock
    // can wait for them to reach a wait before it moves.
    virtual void OnThreadCreated() {}
    virtual void OnThreadEntered() {}
    virtual void OnThreadEnded() {}
    // A created thread that could not be started.
    virtual void OnThreadAbandoned() {}
};

// The process clock: the real one unless a test or the headless host installed another.
Clock& GetClock();
// Installs a clock (not owned); nullptr restores the real clock. Do this before threads start.
void SetClock(Clock* clock);

// Starts a thread that counts as an engine thread from this call until its body returns.
std::thread StartEngineThread(std::function<void()> body);

// Marks the running thread as an engine thread for the life of the scope.
class ClockThreadScope {
public:
    ClockThreadScope();
    ~ClockThreadScope();
    ClockThreadScope(const ClockThreadScope&) = delete;
    ClockThreadScope& operator=(const ClockThreadScope&) = delete;

private:
    Clock* m_Clock;
};

// An event (manual or auto reset) whose waits run on the process clock.
class ClockEvent {
public:
    explicit ClockEvent(bool manualReset, bool initiallySet = false)
        : m_ManualReset(manualReset), m_Set(initiallySet) {}
    ClockEvent(const ClockEvent&) = delete;
    ClockEvent& operator=(const ClockEvent&) = delete;

    void Set();
    void Reset();
    bool IsSet();
    // True when the event was set within the time (kInfinite waits for ever). An auto-reset
    // event is reset by the wait that sees it.
    bool Wait(uint32_t milliseconds);

    bool IsManualReset() const { return m_ManualReset; }

    // For clock implementations.
    std::mutex& Mutex() { return m_Mutex; }
    std::condition_variable& Condition() { return m_Condition; }
    bool IsSetLocked() const { return m_Set; }

private:
    const bool m_ManualReset;
    bool m_Set;
    std::mutex m_Mutex;
    std::condition_variable m_Condition;
};

}  // namespace platform
