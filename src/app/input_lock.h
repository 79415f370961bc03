// The lock that keyboard and mouse share: for a time or for a number of updates every
// query answers "no". Expire runs at the start of each update: LockFrames(n) keeps the
// device locked through the next n updates, and the one after already reads input.
#pragma once

#include <cstdint>

#include "app/stopwatch.h"

class CInputLock {
public:
    enum Mode { kNone = 0, kTimed = 1, kCounted = 2 };

    // 0 unlocks.
    void LockMs(uint32_t milliseconds);
    void LockFrames(uint32_t frames);
    bool IsLocked() const { return m_Mode != kNone; }
    void Expire();

private:
    // A zero amount unlocks.
    void _Lock(Mode mode, uint32_t amount);

    Mode m_Mode = kNone;
    uint32_t m_Amount = 0;
    CStopwatch m_Stopwatch;
};
