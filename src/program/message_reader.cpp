/*
 * Speaks shown messages and pointed-at labels through the mixer when the voice setting is on. Read
 * and ReadLabel turn Shift-JIS text into UTF-8 with SpokenText and pass it to _Speak. _Speak
 * checks the setting, makes the synthesizer on first use, and hands the samples, the sample rate
 * and the volume from the settings to the mixer. Toggle flips the stored setting and stops speech
 * when it is turned off.
 */
#include "program/message_reader.h"

#include <cmath>

#include "platform/audio_device.h"
#include "platform/text/encoding.h"

CMessageReader::CMessageReader(platform::AudioMixer& mixer, CPlayerSettings& settings)
    : m_Mixer(mixer), m_Settings(settings) {}

CMessageReader::~CMessageReader() {
    m_Mixer.StopSpeaking();
}

std::string CMessageReader::Toggle() {
    const bool on = !m_Settings.Get().voice;
    (void)m_Settings.Set(&SPlayerSettings::voice, on ? 1 : 0);  // a failure is logged
    if (!on) m_Mixer.StopSpeaking();
    return platform::Utf8ToSjis(on ? "読み上げ：オン" : "読み上げ：オフ");
}

std::string CMessageReader::SpokenText(const std::string& sjisName, const std::string& sjisText) {
    std::string spoken;
    if (!sjisName.empty()) spoken = platform::SjisToUtf8(sjisName) + "。";
    spoken += platform::SjisToUtf8(sjisText);
    // Line breaks and other control codes would be read as characters or stop the voice.
    for (char& c : spoken)
        if (static_cast<unsigned char>(c) < 0x20) c = ' ';
    return spoken;
}

// 2000 × log10(percent / 100) gives hundredths of a decibel. For 50%, 2000 × log10(0.5) ≈ -602,
// about -6 dB. For 1% it gives -4000, and the result is never below the silent level.
int32_t CMessageReader::VolumeOf(int percent) {
    if (percent <= 0) return platform::kAudioVolumeSilent;
    if (percent >= 100) return platform::kAudioVolumeFull;
    return std::max(platform::kAudioVolumeSilent,
                    int32_t(std::lround(2000.0 * std::log10(percent / 100.0))));
}

bool CMessageReader::Read(const std::string& sjisName, const std::string& sjisText) {
    return _Speak(SpokenText(sjisName, sjisText));
}

bool CMessageReader::ReadLabel(const std::string& sjisLabel) {
    return _Speak(SpokenText({}, sjisLabel));
}

bool CMessageReader::_Speak(const std::string& utf8) {
    // When reading is off, nothing is spoken, the synthesizer is not created, and the result is
    // false.
    if (!m_Settings.Get().voice) return false;
    if (!m_Synth) m_Synth = std::make_unique<platform::SpeechSynth>();
    const SPlayerSettings& settings = m_Settings.Get();
    // What is new cuts what was being said, even when it cannot be read itself.
    m_Mixer.Speak(m_Synth->Synthesize(utf8, settings.voiceRate), m_Synth->GetSampleRate(),
                  VolumeOf(settings.voiceVolume));
    return true;
}
