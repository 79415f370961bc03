/*
 * Drives thirty sound channels for the stage's commands and keeps each change in the current-play
 * store, so that Restore can rebuild the sound from the store alone. Each channel has its own
 * CSoundChannel device; per channel the class tracks whether it counts as playing (loaded), its
 * volume and pan, and per group a master percentage. Device volume and pan are the script's values
 * times ten, volume further scaled by the master. Play sets loaded, while Stop, FadeOut and Unload
 * clear it together with the loop bit; a channel index outside 0..29 is logged and ignored.
 */
#include "game/play/stage_sound.h"

#include "platform/log.h"
#include "platform/text/encoding.h"
#include "script/play_variables.h"
#include "script/variable_store.h"

namespace {

// Channel 23 is group 2, index 3 within it.
int GroupOf(int channel) {
    return channel / IAdvStageSound::kGroupSize;
}
int IndexInGroup(int channel) {
    return channel % IAdvStageSound::kGroupSize;
}
// Mirror variable of a channel under a base (10 per group).
int32_t PerChannel(int base, int channel) {
    // Channel numbers already run 10 g + c, so channel 23's volume lands in L(110 + 23) = L(133).
    return base + channel;
}

}  // namespace

CStageSound::CStageSound(CVariableStore& store, WindowHandle window, CTimerService* timers)
    : m_Store(store) {
    for (SChannel& channel : m_Channels) {
        // Each channel gets its own device, all sharing the window and timer service.
        channel.sound = std::make_unique<CSoundChannel>(window, timers);
    }
}

CStageSound::SChannel* CStageSound::_Find(int channel, const char* what) {
    if (channel >= 0 && channel < kChannelCount) return &m_Channels[size_t(channel)];
    KLOG_WARN("%s: no channel %d", what, channel);
    return nullptr;
}

CSoundChannel* CStageSound::GetChannel(int channel) {
    SChannel* found = _Find(channel, "GetChannel");
    return found ? found->sound.get() : nullptr;
}

void CStageSound::_SetMaster(int group, int32_t volume) {
    // An unchanged master is ignored; otherwise only loaded channels of the group get the new
    // device volume, the others take it when next played.
    if (m_Masters[size_t(group)] == volume) return;
    m_Masters[size_t(group)] = volume;
    for (int c = group * kGroupSize; c < (group + 1) * kGroupSize; ++c) {
        SChannel& channel = m_Channels[size_t(c)];
        if (channel.loaded) channel.sound->SetVolume(_DeviceVolume(c));
    }
}

int32_t CStageSound::_DeviceVolume(int channel) const {
    // A master never set (no configuration applied yet) leaves the volume as it is.
    const int32_t master = m_Masters[size_t(GroupOf(channel))];
    const int32_t percent = master < 0 ? 100 : master;
    // Volume 80 under master 50 gives 80*50/100*10 = 400; the division comes first, so volume 33
    // under 50 gives 1650/100 = 16, then 160.
    return m_Channels[size_t(channel)].volume * percent / 100 * 10;
}

void CStageSound::_SetLooping(int channel, bool looping) {
    // Channel 23 sets or clears bit 3 (value 8) of L(108).
    int32_t& bits = m_Store.Int(play_var::kLoopBits + GroupOf(channel));
    const int32_t bit = int32_t(1) << IndexInGroup(channel);
    bits = looping ? (bits | bit) : (bits & ~bit);
}

bool CStageSound::_IsLooping(int channel) const {
    const CVariableStore& store = m_Store;
    return (store.Int(play_var::kLoopBits + GroupOf(channel)) >> IndexInGroup(channel)) & 1;
}

bool CStageSound::Load(int channel, const std::string& file) {
    SChannel* found = _Find(channel, "Load");
    if (!found) return false;
    // A loaded channel is first unloaded, which stops it and clears its loop bit.
    if (found->loaded) Unload(channel);
    // The file is stored before opening, so a failed open still leaves it in the store; loaded
    // only turns true at Play.
    m_Store.Str(PerChannel(play_var::kChannelFile, channel)) = file;
    if (found->sound->Open(file)) return true;
    KLOG_WARN("channel %d: cannot open the sound %s", channel, platform::SjisToUtf8(file).c_str());
    return false;
}

void CStageSound::Unload(int channel) {
    SChannel* found = _Find(channel, "Unload");
    if (!found) return;
    if (found->loaded) Stop(channel);
    // The loop bit is cleared even for a channel that was not playing.
    _SetLooping(channel, false);
    found->loaded = false;
    found->sound->Close();
}

void CStageSound::UnloadAll() {
    for (int c = 0; c < kChannelCount; ++c) Unload(c);
}

void CStageSound::_ForRange(int first, void (CStageSound::*operation)(int)) {
    // Covers kGroupSize channels from first, such as the ten voice channels from kVoiceBase.
    for (int c = first; c < first + kGroupSize; ++c) (this->*operation)(c);
}

void CStageSound::SetVolume(int channel, int32_t volume) {
    SChannel* found = _Find(channel, "SetVolume");
    if (!found) return;
    found->volume = volume;
    m_Store.Int(PerChannel(play_var::kChannelVolume, channel)) = volume;
    // A channel not playing only records the volume; _StartPlay applies it to the device.
    if (found->loaded) found->sound->SetVolume(_DeviceVolume(channel));
}

void CStageSound::SetPan(int channel, int32_t pan) {
    SChannel* found = _Find(channel, "SetPan");
    if (!found) return;
    found->pan = pan;
    m_Store.Int(PerChannel(play_var::kChannelPan, channel)) = pan;
    // Pan reaches the device whether or not the channel plays; pan -50 becomes -500.
    found->sound->SetPan(pan * 10);
}

void CStageSound::_StartPlay(int channel, int32_t times, int32_t fadeMs) {
    SChannel* found = _Find(channel, "Play");
    if (!found) return;
    // A channel whose file could not be opened is still marked as playing it, so that a save
    // made now names the sound and its loading tries the file again; the channel stays silent.
    if (times == 0) _SetLooping(channel, true);
    found->loaded = true;
    if (!found->sound->HasInner()) return;
    // The volume is sent again at each play, so master or volume changes made while stopped take
    // effect here.
    found->sound->SetVolume(_DeviceVolume(channel));
    if (fadeMs > 0) {
        found->sound->FadeIn(times, uint32_t(fadeMs), 0);
    } else {
        found->sound->PlayTimes(times, 0);
    }
}

void CStageSound::Play(int channel, int32_t times) {
    _StartPlay(channel, times, 0);
}

void CStageSound::PlayFadeIn(int channel, int32_t times, int32_t ms) {
    _StartPlay(channel, times, ms);
}

void CStageSound::Stop(int channel) {
    SChannel* found = _Find(channel, "Stop");
    if (!found) return;
    _SetLooping(channel, false);
    found->loaded = false;
    found->sound->Stop();
}

void CStageSound::FadeOut(int channel, int32_t ms) {
    SChannel* found = _Find(channel, "FadeOut");
    // Only a loaded channel fades; a negative time is treated as 0.
    if (!found || !found->loaded) return;
    _SetLooping(channel, false);
    found->loaded = false;
    found->sound->FadeOut(uint32_t(std::max(ms, 0)));
}

void CStageSound::StopAll() {
    for (int c = 0; c < kChannelCount; ++c) Stop(c);
}

void CStageSound::FadeOutAll(int32_t ms) {
    for (int c = 0; c < kChannelCount; ++c) FadeOut(c, ms);
}

void CStageSound::FadeOutAllKeep(int32_t ms) {
    // Fades every device without clearing loaded flags, loop bits or store entries, so these still
    // describe the sounds as playing.
    for (SChannel& channel : m_Channels) channel.sound->FadeOut(uint32_t(std::max(ms, 0)));
}

void CStageSound::FadeVolume(int channel, int32_t volume, int32_t ms) {
    SChannel* found = _Find(channel, "FadeVolume");
    if (!found) return;
    found->volume = volume;
    m_Store.Int(PerChannel(play_var::kChannelVolume, channel)) = volume;
    // Unlike SetVolume, the device fade is requested even when the channel is not loaded.
    found->sound->FadeVolume(_DeviceVolume(channel), uint32_t(std::max(ms, 0)));
}

void CStageSound::FadePan(int channel, int32_t pan, int32_t ms) {
    SChannel* found = _Find(channel, "FadePan");
    if (!found) return;
    found->pan = pan;
    m_Store.Int(PerChannel(play_var::kChannelPan, channel)) = pan;
    found->sound->FadePan(pan * 10, uint32_t(std::max(ms, 0)));
}

bool CStageSound::IsPlaying(int channel) {
    SChannel* found = _Find(channel, "IsPlaying");
    return found && found->sound->IsPlaying();
}

bool CStageSound::IsLoaded(int channel) const {
    // Reads only the flag, and unlike the other calls logs nothing for an index out of range.
    return channel >= 0 && channel < kChannelCount && m_Channels[size_t(channel)].loaded;
}

void CStageSound::Restore() {
    struct SSaved {
        bool looping;
        int32_t volume;
        int32_t pan;
        std::string file;
    };
    std::array<SSaved, kChannelCount> saved;
    // Everything is read before UnloadAll, which clears the loop bits Restore depends on.
    for (int c = 0; c < kChannelCount; ++c) {
        saved[size_t(c)] =
            SSaved{_IsLooping(c), m_Store.Int(PerChannel(play_var::kChannelVolume, c)),
                   m_Store.Int(PerChannel(play_var::kChannelPan, c)),
                   m_Store.Str(PerChannel(play_var::kChannelFile, c))};
    }
    UnloadAll();
    for (int c = 0; c < kChannelCount; ++c) {
        const SSaved& s = saved[size_t(c)];
        // Only looping channels come back, reloaded and faded in over 500 ms with times 0, which
        // sets their loop bit again; one-shot sounds stay stopped.
        if (s.looping) Load(c, s.file);
        // Volume and pan return for every channel, and before play, so the fade-in rises to the
        // saved volume.
        SetVolume(c, s.volume);
        SetPan(c, s.pan);
        if (s.looping) PlayFadeIn(c, 0, kRestoreFadeMs);
    }
}
