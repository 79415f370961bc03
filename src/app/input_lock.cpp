/*
 * Holds one lock mode with its amount. LockMs starts a stopwatch and LockFrames sets a countdown;
 * Expire ends whichever has run out.
 */
#include "app/input_lock.h"

void CInputLock::_Lock(Mode mode, uint32_t amount) {
    m_Mode = amount ? mode : kNone;
    m_Amount = amount;
}

void CInputLock::LockMs(uint32_t milliseconds) {
    _Lock(kTimed, milliseconds);
    if (milliseconds) m_Stopwatch.Start();
}

void CInputLock::LockFrames(uint32_t frames) {
    _Lock(kCounted, frames);
}

void CInputLock::Expire() {
    if (m_Mode == kTimed) {
        if (m_Stopwatch.Elapsed() >= m_Amount) m_Mode = kNone;
    } else if (m_Mode == kCounted) {
        // Post-decrement trace: LockFrames(2) stays locked through two Expire calls and unlocks on
        // the third.
        if (m_Amount-- == 0) m_Mode = kNone;
    }
}
