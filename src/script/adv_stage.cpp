/*
 * Maps a voice file name to a speaker group by a three-character prefix, read at the start or
 * after the voice folder, and plays a message's voice with the voice master scaled for that group.
 */
#include "script/adv_stage.h"

#include <cstring>

#include "script/play_variables.h"
#include "script/variable_store.h"

namespace {

constexpr const char* kSpeakers[] = {"atu", "kon", "ser", "rui"};
constexpr const char* kVoiceFolder = "voice\\";

int SpeakerAt(const std::string& name, size_t at) {
    for (int group = 0; group < 4; ++group) {
        if (name.compare(at, 3, kSpeakers[group]) == 0) return group;
    }
    return -1;
}

}  // namespace

int SpeakerGroupOf(const std::string& voiceFile) {
    const int group = SpeakerAt(voiceFile, 0);
    if (group >= 0) return group;
    const size_t folder = std::strlen(kVoiceFolder);
    // Names of 8 characters or fewer are not looked into past the folder prefix.
    if (voiceFile.size() > 8 && voiceFile.compare(0, folder, kVoiceFolder) == 0) {
        return SpeakerAt(voiceFile, folder);
    }
    return -1;
}

bool AdvPlayVoice(IAdvStageSound& sound, const CVariableStore& config, const std::string& voice,
                  int32_t volume, int32_t pan) {
    const int group = SpeakerGroupOf(voice);
    const int32_t master = config.Int(play_var::kVoiceVolume);
    // Example: master 80 and speaker volume 50 give 80*50/100 = 40 with integer division; an
    // unknown speaker keeps the master unscaled.
    sound.SetVoiceMaster(group < 0 ? master
                                   : master * config.Int(play_var::kSpeakerVolume + group) / 100);
    // The master is set before loading, so it stays changed even when the load fails.
    if (!sound.Load(IAdvStageSound::kVoiceChannel, voice)) return false;
    sound.SetVolume(IAdvStageSound::kVoiceChannel, volume);
    sound.SetPan(IAdvStageSound::kVoiceChannel, pan);
    sound.Play(IAdvStageSound::kVoiceChannel, 1);
    return true;
}
