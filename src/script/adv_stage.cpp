#include "script/adv_stage.h"

#include <cstring>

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
    if (voiceFile.size() > 8 && voiceFile.compare(0, folder, kVoiceFolder) == 0) {
        return SpeakerAt(voiceFile, folder);
    }
    return -1;
}
