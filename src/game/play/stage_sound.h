// CStageSound: the thirty sound channels of the play stage in three groups of ten (music,
// sound effects, voices), each group under a master volume. Every change is mirrored into
// the current-play store, group g = 0, 1, 2 and channel c = 0..9 of it:
// L(106 + g) bit c while the channel loops, L(110 + 10 g + c) its volume (0..100),
// L(160 + 10 g + c) its pan, L$(10 + 10 g + c) the file last loaded into it.
#pragma once

#include <array>
#include <memory>

#include "platform/messages.h"
#include "script/adv_stage.h"
#include "sound/sound_channel.h"

class CTimerService;
class CVariableStore;

class CStageSound : public IAdvStageSound {
public:
    static constexpr int32_t kRestoreFadeMs = 500;

    CStageSound(CVariableStore& store, WindowHandle window, CTimerService* timers);

    void SetMusicMaster(int32_t volume) override { _SetMaster(0, volume); }
    void SetSoundMaster(int32_t volume) override { _SetMaster(1, volume); }
    void SetVoiceMaster(int32_t volume) override { _SetMaster(2, volume); }
    bool Load(int channel, const std::string& file) override;
    void Unload(int channel) override;
    void UnloadMusic() override { _ForRange(kMusicBase, &CStageSound::Unload); }
    void UnloadSounds() override { _ForRange(kSoundBase, &CStageSound::Unload); }
    void UnloadVoices() override { _ForRange(kVoiceBase, &CStageSound::Unload); }
    void UnloadAll() override;
    void SetVolume(int channel, int32_t volume) override;
    void SetPan(int channel, int32_t pan) override;
    void Play(int channel, int32_t times) override;
    void PlayFadeIn(int channel, int32_t times, int32_t ms) override;
    void Stop(int channel) override;
    void FadeOut(int channel, int32_t ms) override;
    void StopAll() override;
    void FadeOutAll(int32_t ms) override;
    void FadeOutAllKeep(int32_t ms) override;
    void FadeVolume(int channel, int32_t volume, int32_t ms) override;
    void FadePan(int channel, int32_t pan, int32_t ms) override;
    bool IsPlaying(int channel) override;
    bool IsLoaded(int channel) const override;
    void Restore() override;

    int32_t GetMaster(int group) const { return m_Masters[size_t(group)]; }
    // Null for a channel outside 0..29.
    CSoundChannel* GetChannel(int channel);

private:
    struct SChannel {
        std::unique_ptr<CSoundChannel> sound;
        bool loaded = false;
        int32_t volume = 0;
        int32_t pan = 0;
    };

    // Null (with a log line) for a channel outside 0..29.
    SChannel* _Find(int channel, const char* what);
    void _SetMaster(int group, int32_t volume);
    // The channel's volume under its group's master, in channel units (0..1000).
    int32_t _DeviceVolume(int channel) const;
    void _SetLooping(int channel, bool looping);
    bool _IsLooping(int channel) const;
    void _StartPlay(int channel, int32_t times, int32_t fadeMs);
    void _ForRange(int first, void (CStageSound::*operation)(int));

    CVariableStore& m_Store;
    std::array<SChannel, kChannelCount> m_Channels;
    std::array<int32_t, 3> m_Masters{-1, -1, -1};
};
