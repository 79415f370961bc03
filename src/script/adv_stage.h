// The play stage as the scene commands see it: four picture layers (0 background, 1..3 the
// character positions centre, left, right) whose changes show at the next transition, and
// thirty sound channels in three groups of ten (music 0-9, sound effects 10-19, voices
// 20-29). Both mirror every change into the current-play store, so that a saved game can
// rebuild them with Restore.
#pragma once

#include <cstdint>
#include <string>

class CVariableStore;

class IAdvStageLayers {
public:
    static constexpr int kLayerCount = 4;
    static constexpr int kBackground = 0;

    virtual ~IAdvStageLayers() = default;

    // Each queues its change; it shows at the next Transition.
    virtual void SetLayerImage(int layer, const std::string& file) = 0;
    virtual void ClearLayer(int layer) = 0;
    // The background as one colour (a COLORREF) instead of a picture.
    virtual void FillBackground(int32_t value) = 0;
    virtual void ClearCharacters() = 0;
    virtual void ClearAll() = 0;
    virtual void OverlayOn() = 0;
    virtual void OverlayOff() = 0;
    // Reveals the queued changes with a transition kind over frames (0 frames: at once).
    virtual void Transition(int kind, int frames) = 0;
    virtual bool IsTransitionBusy() const = 0;
    // Forgets every layer and its mirror.
    virtual void Reset() = 0;
    // Rebuilds the picture from the mirror and shows it at once.
    virtual void Restore() = 0;
};

class IAdvStageSound {
public:
    static constexpr int kChannelCount = 30;
    static constexpr int kGroupSize = 10;
    static constexpr int kMusicBase = 0;
    static constexpr int kSoundBase = 10;
    static constexpr int kVoiceBase = 20;
    // The channel a message's voice plays on.
    static constexpr int kVoiceChannel = kVoiceBase;

    virtual ~IAdvStageSound() = default;

    // Group master volumes in percent; a change re-applies every channel of the group.
    virtual void SetMusicMaster(int32_t volume) = 0;
    virtual void SetSoundMaster(int32_t volume) = 0;
    virtual void SetVoiceMaster(int32_t volume) = 0;
    // Opens a file on a channel (unloading what it held); false when it cannot be opened.
    virtual bool Load(int channel, const std::string& file) = 0;
    virtual void Unload(int channel) = 0;
    virtual void UnloadMusic() = 0;
    virtual void UnloadSounds() = 0;
    virtual void UnloadVoices() = 0;
    virtual void UnloadAll() = 0;
    // Volume 0..100 (scaled by the group's master), pan -1000..1000 in tenths.
    virtual void SetVolume(int channel, int32_t volume) = 0;
    virtual void SetPan(int channel, int32_t pan) = 0;
    // times: 0 loops, 1 plays once, n plays n times.
    virtual void Play(int channel, int32_t times) = 0;
    virtual void PlayFadeIn(int channel, int32_t times, int32_t ms) = 0;
    virtual void Stop(int channel) = 0;
    virtual void FadeOut(int channel, int32_t ms) = 0;
    virtual void StopAll() = 0;
    virtual void FadeOutAll(int32_t ms) = 0;
    // Fades every channel out without touching what the store remembers of them.
    virtual void FadeOutAllKeep(int32_t ms) = 0;
    virtual void FadeVolume(int channel, int32_t volume, int32_t ms) = 0;
    virtual void FadePan(int channel, int32_t pan, int32_t ms) = 0;
    virtual bool IsPlaying(int channel) = 0;
    virtual bool IsLoaded(int channel) const = 0;
    // Reloads and fades in every channel that was looping; the others only get their volume
    // and pan back.
    virtual void Restore() = 0;
};

// Speaker group of a voice file: 0..3 for names beginning with "atu", "kon", "ser", "rui"
// (also after a leading "voice\"), -1 for any other name.
int SpeakerGroupOf(const std::string& voiceFile);

// Plays a message's voice once on the voice channel, the voice master set for its speaker
// (configuration 8, scaled by 9..12 for speaker groups 0..3). False, with nothing playing,
// when the file cannot be opened.
bool AdvPlayVoice(IAdvStageSound& sound, const CVariableStore& config, const std::string& voice,
                  int32_t volume, int32_t pan);
