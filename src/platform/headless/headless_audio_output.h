// Plays the mixer in virtual time: every step of the virtual clock renders the frames that
// step covers, so sound advances exactly as fast as the headless game's clock. The frames go
// to a WAV file when one is given (--audio-out FILE.wav) and are dropped otherwise.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/audio_mixer.h"
#include "platform/audio_wav_writer.h"
#include "platform/virtual_clock.h"

namespace platform {

class HeadlessAudioOutput {
public:
    // Starts rendering at once; wavPath empty: nothing is written.
    HeadlessAudioOutput(VirtualClock& clock, AudioMixer& mixer, const std::string& wavPath = {});
    ~HeadlessAudioOutput();
    HeadlessAudioOutput(const HeadlessAudioOutput&) = delete;
    HeadlessAudioOutput& operator=(const HeadlessAudioOutput&) = delete;

    bool IsWriting() const { return m_Writer.IsOpen(); }
    // Closes the WAV file. The errno value of its first failure (opening it included); 0 when
    // the file is whole.
    int FinishFile();
    // Also hands every rendered block to `tap` (tests compare what was heard).
    using Tap = std::function<void(const int16_t* samples, uint32_t frames)>;
    void SetTap(Tap tap) { m_Tap = std::move(tap); }
    uint64_t RenderedFrames() const { return m_RenderedFrames; }

private:
    void _OnAdvance(uint32_t from, uint32_t to);

    VirtualClock& m_Clock;
    AudioMixer& m_Mixer;
    WavFileWriter m_Writer;
    int m_ListenerId = 0;
    uint64_t m_ElapsedMs = 0;
    uint64_t m_RenderedFrames = 0;
    std::vector<int16_t> m_Block;
    Tap m_Tap;
};

}  // namespace platform
