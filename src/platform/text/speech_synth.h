// Text to speech with espeak-ng's Japanese voice, into samples for the mixer's speech
// channel (so the headless audio output records it like any other sound). espeak-ng keeps
// one state per process: one synthesiser at a time, used from one thread.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace platform {

class SpeechSynth {
public:
    SpeechSynth();
    ~SpeechSynth();
    SpeechSynth(const SpeechSynth&) = delete;
    SpeechSynth& operator=(const SpeechSynth&) = delete;

    // False when espeak-ng or its Japanese voice is missing (logged once).
    bool IsReady() const { return m_Rate != 0; }
    uint32_t GetSampleRate() const { return m_Rate; }

    // Mono 16-bit samples of the UTF-8 text read at `wordsPerMinute`; empty on failure.
    std::vector<int16_t> Synthesize(std::string_view utf8, int wordsPerMinute);

private:
    uint32_t m_Rate = 0;
};

}  // namespace platform
