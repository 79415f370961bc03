/*
 * Owns a window's sound device and twelve channels in three index groups, preloads three system
 * effects, and pushes group volume percentages to a channel only when they differ from the last
 * one pushed to it.
 */
#include "game/game_sound.h"

#include "app/app_manager.h"
#include "platform/log.h"
#include "sound/direct_sound_manager.h"

CSoundDeviceOwner::CSoundDeviceOwner(WindowHandle window)
    : m_Window(window), m_HasDevice(CDirectSoundManager::Get().Initialize(window, nullptr)) {
    if (!m_HasDevice) KLOG_WARN("no sound device; the game plays silently");
    CAppManager::GetInstance().SetSoundOwner(this);
}

CSoundDeviceOwner::~CSoundDeviceOwner() {
    CAppManager::GetInstance().ClearSoundOwner(this);
    if (m_HasDevice) CDirectSoundManager::Get().Finalize(m_Window);
}

CGameSound::CGameSound(WindowHandle window, CTimerService* timers) : m_DeviceOwner(window) {
    for (auto& channel : m_Channels) channel = std::make_unique<CSoundChannel>(window, timers);
    // -1 marks every channel as not yet set, so the first ApplyGroupVolumes call sets all twelve
    // unless a group's percentage is itself -1.
    m_LastApplied.fill(-1);
}

CGameSound::Group CGameSound::GroupOf(int channel) {
    // Example: channel 2 is music, 5 is effects, 11 is voices.
    if (channel < 3) return kMusicGroup;
    return channel < 9 ? kEffectGroup : kVoiceGroup;
}

void CGameSound::PreloadSystemSounds() {
    GetChannel(kHoverChannel).Open("se\\se_233.ogg");
    GetChannel(kClickChannel).Open("se\\se_234.ogg");
    GetChannel(kSystemChannel).Open("se\\se_236.ogg");
}

int CGameSound::ApplyGroupVolumes(int32_t music, int32_t effects, int32_t voice) {
    const int32_t byGroup[] = {music, effects, voice};
    int applied = 0;
    for (int i = 0; i < kChannelCount; ++i) {
        const int32_t percent = byGroup[GroupOf(i)];
        if (percent == m_LastApplied[size_t(i)]) continue;
        // The percentage is scaled by 10: 80 becomes 1000.
        GetChannel(i).SetVolume(percent * 10);
        m_LastApplied[size_t(i)] = percent;
        ++applied;
    }
    return applied;
}
