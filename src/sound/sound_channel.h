// The channel the game plays every sound through: a thread-safe sound with a volume scale of
// 0..1000 and a pan scale of -1000..1000, timed volume and pan fades, fade-in and fade-out,
// and playing a sound a given number of times. Fades and repeats run as callbacks of the
// application's timer service.
//
// Locks: the sound's own lock (CSoundSync) guards the sound; a second lock guards the fade and
// repeat state. The timer service calls back with its lock held, so no timer call is ever
// made while the state lock is held (timer -> state -> sound is the only order).
#pragma once

#include <array>
#include <cstdint>

#include "app/critical_section.h"
#include "sound/sound_sync.h"

class CTimerService;

class CSoundChannel : public CSoundSync {
public:
    static constexpr uint32_t kFadeFirstDelayMs = 10;
    static constexpr uint32_t kFadeStepMs = 15;

    // Without a timer service fades jump to their target at once.
    CSoundChannel(WindowHandle window, CTimerService* timers);
    ~CSoundChannel() override;

    [[nodiscard]] bool Open(const std::string& name) override;
    void Close() override;
    bool Play(bool loop, uint32_t startMs) override;
    bool Stop() override;
    bool Pause() override;
    bool Replay() override;

    // Channel units: volume 0..1000, pan -1000..1000. Setting cancels a fade of that kind.
    bool SetVolume(int32_t volume) override;
    int32_t GetVolume() override;
    bool SetPan(int32_t pan) override;
    int32_t GetPan() override;
    // Device units (hundredths of a dB, -10000..10000); setting cancels a fade of that kind.
    bool SetDeviceVolume(int32_t volume);
    int32_t GetDeviceVolume() { return CSoundSync::GetVolume(); }
    bool SetDevicePan(int32_t pan);
    int32_t GetDevicePan() { return CSoundSync::GetPan(); }

    // n = 0 (or below) loops, 1 plays once, more plays n times in a row.
    bool PlayTimes(int32_t times, uint32_t startMs);
    // Plays from volume 0 up to the current volume.
    bool FadeIn(int32_t times, uint32_t durationMs, uint32_t startMs);
    // Fades to 0 and stops.
    bool FadeOut(uint32_t durationMs);
    bool FadeVolume(int32_t target, uint32_t durationMs);
    bool FadePan(int32_t target, uint32_t durationMs);

private:
    // A linear run from start to end in a number of steps.
    struct Curve {
        int32_t start = 0;
        int32_t end = 0;
        int32_t steps = 1;
        int32_t step = 0;
        int32_t Value() const { return step >= steps ? end : start + (end - start) * step / steps; }
        bool AtEnd() const { return step >= steps; }
    };
    struct Fade {
        bool active = false;
        uint32_t timer = 0;
        Curve curve;
    };

    bool _StartFade(Fade& fade, int32_t target, uint32_t durationMs, bool stopAtEnd);
    void _FadeStep(Fade& fade);
    // Ends a fade; a volume fade that was to stop the sound stops it now.
    void _CancelFade(Fade& fade);
    // What ending a fade leaves to do once the state lock is released.
    struct FadeEnd {
        uint32_t timer = 0;
        bool stop = false;
    };
    // Ends a running fade; called with the state lock held.
    FadeEnd _EndFadeLocked(Fade& fade);
    // Stops the sound if the fade was to, and kills the fade's timer; without the lock.
    void _FinishFade(const FadeEnd& end);
    void _KillWatch();
    // The timer ids of the running fades and of the repeat watch (0 where none runs).
    std::array<uint32_t, 3> _ActiveTimers();
    void _WatchStep();
    bool _ApplyVolume(int32_t volume);
    bool _ApplyPan(int32_t pan);
    bool _Apply(Fade& fade, int32_t value) {
        return &fade == &m_VolumeFade ? _ApplyVolume(value) : _ApplyPan(value);
    }
    int32_t _Current(Fade& fade) { return &fade == &m_VolumeFade ? GetVolume() : GetPan(); }
    uint32_t _WatchDelay(uint32_t before);

    Fade m_VolumeFade;
    Fade m_PanFade;
    bool m_WatchActive = false;
    uint32_t m_WatchTimer = 0;
    bool m_StopAtFadeEnd = false;
    int32_t m_RemainingPlays = 0;
    CTimerService* m_Timers;
    CCriticalSection m_StateLock;
};
