/*
 * Implements the real clock and the process-wide clock switch, plus the event and thread helpers
 * that go through whichever clock is installed. g_clock is an atomic pointer that falls back to a
 * static RealClock, so GetClock never returns null. ClockEvent keeps its flag under its own mutex
 * and hands timed waits to the installed clock, letting a virtual clock decide when a wait ends;
 * StartEngineThread and ClockThreadScope report each engine thread's creation, entry and end to
 * that same clock.
 */
#include "platform/clock.h"

#include <atomic>
#include <chrono>
#include <ctime>
#include <thread>

namespace platform {

LocalTime ToCalendarTime(int64_t secondsSinceEpoch, bool machineZone) {
    const time_t seconds = time_t(secondsSinceEpoch);
    std::tm parts{};
    if (machineZone)
        localtime_r(&seconds, &parts);
    else
        gmtime_r(&seconds, &parts);
    return LocalTime{parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday,
                     parts.tm_hour,        parts.tm_min,     parts.tm_sec};
}

LocalTime Clock::GetLocalTime() {
    return ToCalendarTime(int64_t(std::time(nullptr)), true);
}

namespace {

class RealClock final : public Clock {
public:
    uint32_t Now() override {
        using namespace std::chrono;
        // Cutting the steady-clock milliseconds to 32 bits makes the counter wrap about every 49.7
        // days, as the interface expects.
        return uint32_t(
            duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
    }

    void Sleep(uint32_t milliseconds) override {
        // A zero sleep yields the time slice rather than returning at once.
        if (milliseconds == 0) {
            std::this_thread::yield();
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
    }

    bool WaitEvent(ClockEvent& event, std::unique_lock<std::mutex>& lock,
                   uint32_t milliseconds) override {
        auto isSet = [&event] { return event.IsSetLocked(); };
        if (milliseconds == kInfinite) {
            event.Condition().wait(lock, isSet);
            return true;
        }
        return event.Condition().wait_for(lock, std::chrono::milliseconds(milliseconds), isSet);
    }
};

RealClock g_realClock;
std::atomic<Clock*> g_clock{&g_realClock};

}  // namespace

Clock& GetClock() {
    return *g_clock.load(std::memory_order_acquire);
}

void SetClock(Clock* clock) {
    g_clock.store(clock ? clock : &g_realClock, std::memory_order_release);
}

std::thread StartEngineThread(std::function<void()> body) {
    // The clock is read once and captured, so the new thread reports to the same clock even if
    // SetClock changes it later.
    Clock* clock = &GetClock();
    clock->OnThreadCreated();
    try {
        return std::thread([clock, body = std::move(body)] {
            clock->OnThreadEntered();
            body();
            clock->OnThreadEnded();
        });
    } catch (...) {
        // The thread never ran: it must not be waited for.
        clock->OnThreadAbandoned();
        throw;
    }
}

ClockThreadScope::ClockThreadScope() : m_Clock(&GetClock()) {
    m_Clock->OnThreadCreated();
    m_Clock->OnThreadEntered();
}
ClockThreadScope::~ClockThreadScope() {
    m_Clock->OnThreadEnded();
}

void ClockEvent::Set() {
    std::lock_guard lock(m_Mutex);
    m_Set = true;
    GetClock().OnEventSet(*this);
    m_Condition.notify_all();
}

void ClockEvent::Reset() {
    std::lock_guard lock(m_Mutex);
    m_Set = false;
}

bool ClockEvent::IsSet() {
    std::lock_guard lock(m_Mutex);
    return m_Set;
}

bool ClockEvent::Wait(uint32_t milliseconds) {
    std::unique_lock lock(m_Mutex);
    // A zero timeout only polls the flag and never reaches the clock.
    bool signalled = m_Set;
    if (!signalled && milliseconds != 0)
        signalled = GetClock().WaitEvent(*this, lock, milliseconds);
    // An auto-reset event is cleared under the same lock by the wait that saw it, so other waiters
    // woken by notify_all find it clear.
    if (signalled && !m_ManualReset) m_Set = false;
    return signalled;
}

}  // namespace platform
