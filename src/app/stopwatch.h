// A millisecond stopwatch on the process clock. The clock is always accurate to the
// millisecond, so there is no timer-resolution set-up and no coarse fallback clock.
#pragma once

#include <cstdint>

class CStopwatch {
public:
    CStopwatch() = default;
    virtual ~CStopwatch() = default;

    // Stopped, total 0.
    void Clear();
    // Total 0, running from now.
    void Start();
    // Adds the run since the last start to the total and stops; returns that run (0 when
    // the watch was not running).
    uint32_t Stop();
    uint32_t Pause() { return Stop(); }
    // Runs again from now, keeping the total (nothing changes while running).
    void Continue();
    // The total so far, the watch kept in the state it was in.
    uint32_t Elapsed();
    // Total := milliseconds, running from now.
    void SetElapsed(uint32_t milliseconds);

    bool IsRunning() const { return m_Running; }

private:
    uint32_t m_Total = 0;
    uint32_t m_Start = 0;
    bool m_Running = false;
};
