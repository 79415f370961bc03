// A clock that moves only when told to. The driver thread (the window thread in a headless
// game, the test thread in a unit test) advances it by sleeping; every other engine thread
// that sleeps or waits with a time-out blocks until virtual time reaches its deadline.
// Before each step the clock waits until every engine thread is waiting again, so a run
// with the same inputs takes the same path every time, as fast as the CPU allows.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/clock.h"

namespace platform {

class VirtualClock final : public Clock {
public:
    explicit VirtualClock(uint32_t start = 0x10000);
    ~VirtualClock() override;

    // The thread whose sleeps advance time; the constructing thread until changed.
    void SetDriverThread(std::thread::id driver);
    bool IsDriverThread() const;

    // Moves time forward step by step, waking each sleeper at its deadline.
    void Advance(uint32_t milliseconds);
    // Waits until every engine thread is waiting, without moving time.
    void Settle();

    // Called on the driver thread for every step, with the time before and after it.
    using AdvanceListener = std::function<void(uint32_t from, uint32_t to)>;
    int AddAdvanceListener(AdvanceListener listener);
    void RemoveAdvanceListener(int id);

    uint32_t Now() override;
    // Virtual too: kEpoch plus the virtual time that has passed, in UTC, so stamps repeat
    // on every machine.
    LocalTime GetLocalTime() override;
    // 2024-04-01 10:00:00 UTC.
    static constexpr int64_t kEpoch = 1711965600;
    void Sleep(uint32_t milliseconds) override;
    bool WaitEvent(ClockEvent& event, std::unique_lock<std::mutex>& lock,
                   uint32_t milliseconds) override;
    void OnEventSet(ClockEvent& event) override;
    void OnThreadCreated() override;
    void OnThreadEntered() override;
    void OnThreadEnded() override;
    void OnThreadAbandoned() override;

private:
    struct Waiter {
        ClockEvent* event = nullptr;
        uint64_t deadline = 0;
        bool engineThread = false;
        bool running = false;   // woken (by time or by a Set) and not yet waiting again
        bool timedOut = false;  // written under the event's lock
    };

    void _MarkRunning(Waiter& waiter);
    void _WaitQuiet(std::unique_lock<std::mutex>& lock);

    mutable std::mutex m_Mutex;
    std::condition_variable m_Quiet;
    uint64_t m_Now;
    const uint64_t m_Start;
    int m_Active = 0;  // engine threads that are not waiting on the clock
    std::thread::id m_Driver;
    std::vector<std::shared_ptr<Waiter>> m_Waiters;
    std::vector<std::pair<int, AdvanceListener>> m_Listeners;
    int m_NextListenerId = 1;
};

}  // namespace platform
