/*
 * Keeps virtual time in m_Now and counts in m_Active the engine threads that are running rather
 * than waiting. A thread waiting through WaitEvent joins m_Waiters with a deadline and stops
 * counting. The driver's Advance waits for quiet, moves time to the nearest deadline, calls the
 * listeners, and wakes the due waiters by setting timedOut under their event's lock. Woken or
 * signalled waiters count as running again, so the next step waits for them.
 */
#include "platform/virtual_clock.h"

#include <algorithm>
#include <chrono>

#include "platform/log.h"

namespace platform {
namespace {

// Nonzero between OnThreadEntered and OnThreadEnded; it decides whether a waiter counts in
// m_Active.
thread_local int t_engineThreadDepth = 0;

// A thread that never reaches a wait (a busy loop, or a block outside the clock) must not
// hang the whole run: after this much real time the step goes ahead with a warning.
constexpr auto kQuietGuard = std::chrono::seconds(5);

}  // namespace

VirtualClock::VirtualClock(uint32_t start)
    : m_Now(start), m_Start(start), m_Driver(std::this_thread::get_id()) {}

VirtualClock::~VirtualClock() = default;

void VirtualClock::SetDriverThread(std::thread::id driver) {
    std::lock_guard lock(m_Mutex);
    m_Driver = driver;
}

bool VirtualClock::IsDriverThread() const {
    std::lock_guard lock(m_Mutex);
    return m_Driver == std::this_thread::get_id();
}

uint32_t VirtualClock::Now() {
    std::lock_guard lock(m_Mutex);
    return uint32_t(m_Now);
}

LocalTime VirtualClock::GetLocalTime() {
    std::lock_guard lock(m_Mutex);
    // Adds whole seconds of virtual time since construction: 90500 ms elapsed gives kEpoch + 90.
    return ToCalendarTime(kEpoch + int64_t((m_Now - m_Start) / 1000), false);
}

int VirtualClock::AddAdvanceListener(AdvanceListener listener) {
    std::lock_guard lock(m_Mutex);
    int id = m_NextListenerId++;
    m_Listeners.emplace_back(id, std::move(listener));
    return id;
}

void VirtualClock::RemoveAdvanceListener(int id) {
    std::lock_guard lock(m_Mutex);
    std::erase_if(m_Listeners, [id](const auto& entry) { return entry.first == id; });
}

// The thread is counted before it runs, so no step goes ahead until it first waits or ends.
void VirtualClock::OnThreadCreated() {
    std::lock_guard lock(m_Mutex);
    ++m_Active;
}

void VirtualClock::OnThreadEntered() {
    t_engineThreadDepth = 1;
}

void VirtualClock::OnThreadEnded() {
    t_engineThreadDepth = 0;
    std::lock_guard lock(m_Mutex);
    --m_Active;
    m_Quiet.notify_all();
}

void VirtualClock::OnThreadAbandoned() {
    std::lock_guard lock(m_Mutex);
    --m_Active;
    m_Quiet.notify_all();
}

void VirtualClock::_MarkRunning(Waiter& waiter) {
    if (waiter.running) return;
    waiter.running = true;
    if (waiter.engineThread) ++m_Active;
}

void VirtualClock::_WaitQuiet(std::unique_lock<std::mutex>& lock) {
    // The driver itself may be an engine thread: it is busy advancing, not running code.
    int self = t_engineThreadDepth > 0 ? 1 : 0;
    // A driver that is itself an engine thread is quiet at an m_Active of 1; after kQuietGuard of
    // real time, the step goes ahead anyway.
    if (!m_Quiet.wait_for(lock, kQuietGuard, [&] { return m_Active <= self; })) {
        LogFormat(LogLevel::Warning,
                  "VirtualClock: %d engine thread(s) still running after 5 s of real time; "
                  "advancing anyway",
                  m_Active - self);
    }
}

void VirtualClock::Settle() {
    std::unique_lock lock(m_Mutex);
    _WaitQuiet(lock);
}

void VirtualClock::Advance(uint32_t milliseconds) {
    std::unique_lock lock(m_Mutex);
    const uint64_t target = m_Now + milliseconds;
    for (;;) {
        _WaitQuiet(lock);
        uint64_t next = target;
        // Time steps to the nearest idle deadline still ahead, capped at the target: from 100,
        // Advance(50) with deadlines 120 and 170 steps to 120, then to 150.
        for (const auto& waiter : m_Waiters) {
            if (!waiter->running && waiter->deadline > m_Now)
                next = std::min(next, waiter->deadline);
        }
        if (next > m_Now) {
            uint32_t from = uint32_t(m_Now);
            m_Now = next;
            // Listeners run on a copy without the lock, so a listener may add or remove listeners.
            auto listeners = m_Listeners;
            lock.unlock();
            for (auto& [id, listener] : listeners) listener(from, uint32_t(next));
            lock.lock();
        }
        std::vector<std::shared_ptr<Waiter>> due;
        for (const auto& waiter : m_Waiters) {
            if (!waiter->running && waiter->deadline <= m_Now) {
                // Each waiter is marked running before the lock is released, so the next
                // _WaitQuiet waits for every woken engine thread.
                _MarkRunning(*waiter);
                due.push_back(waiter);
            }
        }
        // The loop is done once nothing is due and the target is reached; otherwise the due
        // waiters are woken and the loop steps again.
        if (due.empty() && m_Now >= target) break;
        lock.unlock();
        for (const auto& waiter : due) {
            std::lock_guard eventLock(waiter->event->Mutex());
            waiter->timedOut = true;
            waiter->event->Condition().notify_all();
        }
        lock.lock();
    }
    _WaitQuiet(lock);
}

void VirtualClock::Sleep(uint32_t milliseconds) {
    if (IsDriverThread()) {
        Advance(milliseconds);
        return;
    }
    if (milliseconds == 0) return;
    // Nothing else can reach this event, so the wait ends only when virtual time reaches the
    // deadline.
    thread_local ClockEvent never(true);
    never.Wait(milliseconds);
}

bool VirtualClock::WaitEvent(ClockEvent& event, std::unique_lock<std::mutex>& lock,
                             uint32_t milliseconds) {
    if (IsDriverThread()) {
        // Nobody else moves time: the driver lets the other threads run first, and advances
        // time itself only while the event stays unset.
        const uint64_t deadline =
            milliseconds == kInfinite ? UINT64_MAX : Now() + uint64_t(milliseconds);
        // Each round lets the other threads run, then moves time by one millisecond, so a 10 ms
        // wait takes at most ten steps.
        for (;;) {
            lock.unlock();
            Settle();
            lock.lock();
            if (event.IsSetLocked()) return true;
            if (Now() >= deadline) return false;
            lock.unlock();
            Advance(1);
            lock.lock();
        }
    }
    auto waiter = std::make_shared<Waiter>();
    waiter->event = &event;
    waiter->engineThread = t_engineThreadDepth > 0;
    {
        std::lock_guard clockLock(m_Mutex);
        waiter->deadline = milliseconds == kInfinite ? UINT64_MAX : m_Now + milliseconds;
        m_Waiters.push_back(waiter);
        if (waiter->engineThread) {
            --m_Active;
            m_Quiet.notify_all();
        }
    }
    while (!event.IsSetLocked() && !waiter->timedOut) {
        event.Condition().wait(lock);
        if (event.IsSetLocked() || waiter->timedOut) break;
        // Woken but nothing for us (another waiter took an auto-reset event): idle again.
        std::lock_guard clockLock(m_Mutex);
        if (waiter->running) {
            waiter->running = false;
            if (waiter->engineThread) {
                --m_Active;
                m_Quiet.notify_all();
            }
        }
    }
    bool signalled = event.IsSetLocked();
    {
        std::lock_guard clockLock(m_Mutex);
        std::erase(m_Waiters, waiter);
        // The thread counts as running until its next wait; _MarkRunning does nothing if
        // OnEventSet or Advance already marked it.
        _MarkRunning(*waiter);
    }
    return signalled;
}

void VirtualClock::OnEventSet(ClockEvent& event) {
    std::lock_guard lock(m_Mutex);
    for (const auto& waiter : m_Waiters) {
        // Every waiter on the event is marked running; those that do not get the event go idle
        // again in WaitEvent's loop.
        if (waiter->event == &event) _MarkRunning(*waiter);
    }
}

}  // namespace platform
