// The application's timer service: callbacks fired after a first delay and then at an
// interval, on the service's own thread. The thread sleeps until the next timer is due, or
// until a timer is added or resumed; with no timer it does not wake at all.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "app/critical_section.h"
#include "app/thread.h"

class CTimerService : public CThread {
public:
    using Callback = std::function<void()>;

    CTimerService() = default;
    // Stops and joins the service thread.
    ~CTimerService() override;

    // Returns the new timer's id (never 0, 4294967294 or 4294967295), or 0 for an empty
    // callback. limit 0 fires until killed. Callbacks run on the service thread with the
    // timer lock held: they may add, kill, pause and resume timers, but must not wait for a
    // thread that needs this service. Once KillTimer returns on another thread, the timer's
    // callback is not running and will not run again.
    uint32_t AddTimer(Callback callback, uint32_t firstDelay, uint32_t interval, uint32_t limit);
    void KillTimer(uint32_t id);
    void KillAllTimers();
    void PauseTimer(uint32_t id);
    // The paused time is added to the schedule: the timer resumes where it stopped.
    void ResumeTimer(uint32_t id);

    void Run() override;

protected:
    // Moves the id counter (to reach the wrap-around without four billion timers).
    void _SetLastTimerId(uint32_t id);

private:
    struct Entry {
        bool alive = true;
        uint32_t id = 0;
        std::shared_ptr<const Callback> callback;
        uint32_t firstDelay = 0;
        uint32_t interval = 0;
        uint32_t limit = 0;
        uint32_t lastTime = 0;
        uint32_t count = 0;
        bool paused = false;
        uint32_t pauseStart = 0;
    };

    // One pass over the timers; returns how long to sleep before the next one is due
    // (kInfinite when none is waiting).
    uint32_t _FireDueTimers();
    void _RemoveKilled();
    bool _IsIdInUse(uint32_t id) const;

    std::vector<Entry> m_Entries;
    CCriticalSection m_Lock;
    uint32_t m_LastId = 1;
};
