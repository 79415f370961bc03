/*
 * Keeps movie time as a base value plus the engine ticks since that base was taken. Pause folds
 * the elapsed time into the base, and Resume takes a fresh tick, so paused time is skipped.
 */
#include "graphics/movie_clock.h"

#include "platform/clock.h"

void CMovieClock::Start(uint32_t ms) {
    m_Running = true;
    Set(ms);
}

void CMovieClock::Pause() {
    m_BaseMs = Now();
    m_Running = false;
}

void CMovieClock::Resume() {
    if (m_Running) return;
    m_BaseTick = platform::GetClock().Now();
    m_Running = true;
}

void CMovieClock::Set(uint32_t ms) {
    m_BaseMs = ms;
    m_BaseTick = platform::GetClock().Now();
}

uint32_t CMovieClock::Now() const {
    if (!m_Running) return m_BaseMs;
    return m_BaseMs + (platform::GetClock().Now() - m_BaseTick);
}
