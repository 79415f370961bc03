#include "platform/headless/headless_audio_output.h"

#include <algorithm>

namespace platform {

HeadlessAudioOutput::HeadlessAudioOutput(VirtualClock& clock, AudioMixer& mixer,
                                         const std::string& wavPath)
    : m_Clock(clock), m_Mixer(mixer) {
    // A file that cannot be made is logged by the writer; the run goes on unrecorded.
    if (!wavPath.empty())
        (void)m_Writer.Open(wavPath, mixer.OutputRate(), uint16_t(AudioMixer::kOutputChannels));
    m_ListenerId =
        m_Clock.AddAdvanceListener([this](uint32_t from, uint32_t to) { _OnAdvance(from, to); });
}

HeadlessAudioOutput::~HeadlessAudioOutput() {
    m_Clock.RemoveAdvanceListener(m_ListenerId);
    m_Writer.Close();
}

int HeadlessAudioOutput::FinishFile() {
    m_Writer.Close();
    return m_Writer.GetError();
}

void HeadlessAudioOutput::_OnAdvance(uint32_t from, uint32_t to) {
    // Frames follow the total elapsed time, so steps of any length never drift.
    m_ElapsedMs += uint32_t(to - from);
    const uint64_t target = m_ElapsedMs * m_Mixer.OutputRate() / 1000;
    constexpr uint32_t kBlockFrames = 4096;
    while (m_RenderedFrames < target) {
        const uint32_t frames =
            uint32_t(std::min<uint64_t>(target - m_RenderedFrames, kBlockFrames));
        m_Block.resize(size_t(frames) * AudioMixer::kOutputChannels);
        m_Mixer.Render(m_Block.data(), frames);
        m_Writer.Write(m_Block.data(), frames);
        if (m_Tap) m_Tap(m_Block.data(), frames);
        m_RenderedFrames += frames;
    }
}

}  // namespace platform
