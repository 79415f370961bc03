/*
 * Keeps a total and the clock reading at the last start. While the watch runs, Stop and Elapsed
 * fold the time since m_Start into m_Total.
 */
#include "app/stopwatch.h"

#include "platform/clock.h"

namespace {

uint32_t Now() {
    return platform::GetClock().Now();
}

}  // namespace

void CStopwatch::Clear() {
    m_Total = 0;
    m_Start = 0;
    m_Running = false;
}

void CStopwatch::Start() {
    SetElapsed(0);
}

void CStopwatch::SetElapsed(uint32_t milliseconds) {
    m_Total = milliseconds;
    m_Start = Now();
    m_Running = true;
}

uint32_t CStopwatch::Stop() {
    if (!m_Running) return 0;
    // Unsigned subtraction stays correct across the clock's wrap: start 4294967290 and now 5 give
    // 11.
    const uint32_t run = Now() - m_Start;
    m_Total += run;
    m_Start = 0;
    m_Running = false;
    return run;
}

void CStopwatch::Continue() {
    if (m_Running) return;
    m_Start = Now();
    m_Running = true;
}

uint32_t CStopwatch::Elapsed() {
    if (!m_Running) return m_Total;
    const uint32_t now = Now();
    m_Total += now - m_Start;
    m_Start = now;
    return m_Total;
}
