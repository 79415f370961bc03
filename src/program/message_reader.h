// Reading aloud for players who cannot read the screen: each message the play scene shows
// is spoken (the speaker's name, then the text) with espeak-ng's Japanese voice on the
// mixer's speech channel, which lowers the other sounds while it speaks; a new message cuts
// the one being read. V turns it on and off (remembered in the player's settings file, with
// rate and volume).
#pragma once

#include <memory>
#include <string>

#include "file/player_settings.h"
#include "platform/audio_mixer.h"
#include "platform/text/speech_synth.h"

class CMessageReader {
public:
    CMessageReader(platform::AudioMixer& mixer, CPlayerSettings& settings);
    ~CMessageReader();

    // Flips reading aloud; answers the notice to show.
    std::string Toggle();
    // A message shown (Shift-JIS): read when reading is on (true then).
    bool Read(const std::string& sjisName, const std::string& sjisText);
    // A button or option the pointer came onto: its label, read the same way.
    bool ReadLabel(const std::string& sjisLabel);

    // "name。text" in UTF-8 with control codes dropped: what is spoken.
    static std::string SpokenText(const std::string& sjisName, const std::string& sjisText);
    // Percent of full volume as hundredths of a decibel.
    static int32_t VolumeOf(int percent);

private:
    bool _Speak(const std::string& utf8);

    platform::AudioMixer& m_Mixer;
    CPlayerSettings& m_Settings;
    std::unique_ptr<platform::SpeechSynth> m_Synth;  // started when first needed
};
