// The game's own sound: the sound-device owner of the main window and the twelve menu
// channels in their three groups (music 0-2, sound effects 3-8, voices 9-11), with the
// system sounds preloaded and the group volumes pushed only when they changed.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "platform/messages.h"
#include "sound/sound_channel.h"

class CTimerService;

// Creates the sound device of a window and registers itself as the thread's sound-device
// owner; the destructor closes the device's sounds and releases it.
class CSoundDeviceOwner {
public:
    explicit CSoundDeviceOwner(WindowHandle window);
    ~CSoundDeviceOwner();
    CSoundDeviceOwner(const CSoundDeviceOwner&) = delete;
    CSoundDeviceOwner& operator=(const CSoundDeviceOwner&) = delete;

    bool HasDevice() const { return m_HasDevice; }

private:
    WindowHandle m_Window;
    bool m_HasDevice;
};

class CGameSound {
public:
    static constexpr int kChannelCount = 12;
    enum Group { kMusicGroup, kEffectGroup, kVoiceGroup };
    // The system sounds of the menus, in the effect group.
    static constexpr int kClickChannel = 6;
    static constexpr int kHoverChannel = 7;
    static constexpr int kSystemChannel = 8;

    CGameSound(WindowHandle window, CTimerService* timers);

    CSoundChannel& GetChannel(int index) { return *m_Channels[size_t(index)]; }
    static Group GroupOf(int channel);

    // "se\se_234.ogg" into channel 6, "se\se_233.ogg" into 7, "se\se_236.ogg" into 8.
    void PreloadSystemSounds();
    // Sets each channel of a group to that group's percentage x 10 when the percentage
    // differs from the one last applied to it (the first call sets all twelve). Returns the
    // number of channels set.
    int ApplyGroupVolumes(int32_t music, int32_t effects, int32_t voice);

private:
    // The device is made before the channels and released after them.
    CSoundDeviceOwner m_DeviceOwner;
    std::array<std::unique_ptr<CSoundChannel>, kChannelCount> m_Channels;
    std::array<int32_t, kChannelCount> m_LastApplied;
};
