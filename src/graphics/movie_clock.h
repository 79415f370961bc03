// The time of a playing movie in milliseconds: runs with the engine's clock (the virtual one
// in headless runs), stops while paused, and is set to the sound's position whenever the
// movie has sound, so that the pictures follow what is heard.
#pragma once

#include <cstdint>

class CMovieClock {
public:
    // Runs from `ms`.
    void Start(uint32_t ms);
    void Pause();
    void Resume();
    // The movie is at `ms` now (the sound's position).
    void Set(uint32_t ms);
    uint32_t Now() const;

private:
    uint32_t m_BaseMs = 0;
    uint32_t m_BaseTick = 0;
    bool m_Running = false;
};
