/*
 * Starts espeak-ng once in synchronous mode with its Japanese voice, then turns UTF-8 text into
 * 16-bit samples by having the synthesis callback append each chunk to the vector passed as the
 * request's user data. m_Rate, the sample rate espeak-ng reports, doubles as the readiness flag
 * and stays zero whenever start-up fails.
 */
#include "platform/text/speech_synth.h"

#include <espeak-ng/speak_lib.h>

#include <string>

#include "platform/log.h"

namespace platform {
namespace {

// espeak-ng hands the samples out through a callback; the request's user data is the
// vector they go to.
int Collect(short* samples, int count, espeak_EVENT* events) {
    // Returning 0 tells espeak-ng to keep synthesising; a call that brings no samples or no events
    // adds nothing.
    if (!samples || count <= 0 || !events) return 0;
    auto* out = static_cast<std::vector<int16_t>*>(events->user_data);
    if (out) out->insert(out->end(), samples, samples + count);
    return 0;
}

}  // namespace

SpeechSynth::SpeechSynth() {
    // In synchronous mode espeak_Synth returns only after every sample has passed through Collect,
    // so Synthesize can hand back a complete vector; the return value is the output sample rate.
    const int rate = espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 0, nullptr, 0);
    if (rate <= 0) {
        KLOG_ERROR("espeak-ng cannot start; nothing is read aloud");
        return;
    }
    espeak_SetSynthCallback(Collect);
    if (espeak_SetVoiceByName("ja") != EE_OK) {
        KLOG_ERROR("espeak-ng has no Japanese voice; nothing is read aloud");
        // Terminated here because m_Rate stays zero, so the destructor will not do it.
        espeak_Terminate();
        return;
    }
    m_Rate = uint32_t(rate);
}

SpeechSynth::~SpeechSynth() {
    if (m_Rate) espeak_Terminate();
}

std::vector<int16_t> SpeechSynth::Synthesize(std::string_view utf8, int wordsPerMinute) {
    std::vector<int16_t> samples;
    if (!m_Rate || utf8.empty()) return samples;
    espeak_SetParameter(espeakRATE, wordsPerMinute, 0);
    // Copied because a string_view need not end in a terminator; the size passed counts that
    // terminator too.
    const std::string text(utf8);
    if (espeak_Synth(text.c_str(), text.size() + 1, 0, POS_CHARACTER, 0,
                     espeakCHARS_UTF8 | espeakENDPAUSE, nullptr, &samples) != EE_OK) {
        KLOG_WARN("espeak-ng could not read a %zu-byte text", text.size());
        // Samples collected before the failure are dropped, so a failure always yields an empty
        // vector.
        samples.clear();
    }
    return samples;
}

}  // namespace platform
