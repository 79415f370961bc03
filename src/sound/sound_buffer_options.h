// The capabilities every secondary buffer is created with. They are fixed for the whole run:
// pan control on, frequency control off. They also decide whether a restore saves and
// re-applies pan and frequency.
#pragma once

#include <cstdint>

class CSoundBufferOptions {
public:
    static CSoundBufferOptions& Get();

    bool IsPanControl() const { return m_PanControl; }
    bool IsFrequencyControl() const { return m_FrequencyControl; }
    // The platform buffer capabilities (platform::AudioBufferCaps) these options ask for.
    uint32_t GetCaps() const;

private:
    CSoundBufferOptions() = default;

    const bool m_PanControl = true;
    const bool m_FrequencyControl = false;
};
