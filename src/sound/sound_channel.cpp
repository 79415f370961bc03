/*
 * Adds timed fades and repeat playback on top of CSoundSync, driven by callbacks from the timer
 * service. Each fade and the repeat watch is an active flag plus a timer id, guarded by
 * m_StateLock. Stop, and the volume and pan setters, first cancel the fades that would fight them.
 * A cancel clears the flag under the lock, and only after the lock is released does it kill the
 * timer and, where asked, stop the sound. Pause and Replay suspend and resume whichever of the
 * three timers are running, and channel units pass through the scale functions before they reach
 * CSoundSync.
 */
#include "sound/sound_channel.h"

#include "app/critical_lock.h"
#include "app/timer_service.h"
#include "sound/channel_scale.h"

CSoundChannel::CSoundChannel(WindowHandle window, CTimerService* timers)
    : CSoundSync(window), m_Timers(timers) {}

// Stop ends both fades and the repeat watch and kills their timers before the sound itself is
// closed.
CSoundChannel::~CSoundChannel() {
    Stop();
    CSoundSync::Close();
}

bool CSoundChannel::Open(const std::string& name) {
    Close();
    return CSoundSync::Open(name);
}

void CSoundChannel::Close() {
    Stop();
    CSoundSync::Close();
}

// Stopping first keeps a fade or repeat watch left from the previous play from acting on the new
// one.
bool CSoundChannel::Play(bool loop, uint32_t startMs) {
    Stop();
    return CSoundSync::Play(loop, startMs);
}

bool CSoundChannel::Stop() {
    _CancelFade(m_VolumeFade);
    _CancelFade(m_PanFade);
    _KillWatch();
    return CSoundSync::Stop();
}

// The ids are copied under the state lock so that callers can use them after the lock is released.
std::array<uint32_t, 3> CSoundChannel::_ActiveTimers() {
    std::array<uint32_t, 3> timers{};
    CCriticalLock lock(m_StateLock);
    if (m_VolumeFade.active) timers[0] = m_VolumeFade.timer;
    if (m_PanFade.active) timers[1] = m_PanFade.timer;
    if (m_WatchActive) timers[2] = m_WatchTimer;
    return timers;
}

bool CSoundChannel::Pause() {
    // The timers are paused outside the state lock: timer callbacks take it.
    for (uint32_t id : _ActiveTimers()) {
        if (id && m_Timers) m_Timers->PauseTimer(id);
    }
    return CSoundSync::Pause();
}

// The ids are read afresh, so a fade that was cancelled while paused is not resumed.
bool CSoundChannel::Replay() {
    for (uint32_t id : _ActiveTimers()) {
        if (id && m_Timers) m_Timers->ResumeTimer(id);
    }
    return CSoundSync::Replay();
}

// Converts from channel units without cancelling anything, which is why fade steps use this and
// not SetVolume.
bool CSoundChannel::_ApplyVolume(int32_t volume) {
    return CSoundSync::SetVolume(ChannelVolumeToDevice(volume));
}

bool CSoundChannel::_ApplyPan(int32_t pan) {
    return CSoundSync::SetPan(ChannelPanToDevice(pan));
}

bool CSoundChannel::SetVolume(int32_t volume) {
    _CancelFade(m_VolumeFade);
    return _ApplyVolume(volume);
}

int32_t CSoundChannel::GetVolume() {
    return DeviceVolumeToChannel(CSoundSync::GetVolume());
}

bool CSoundChannel::SetPan(int32_t pan) {
    _CancelFade(m_PanFade);
    return _ApplyPan(pan);
}

int32_t CSoundChannel::GetPan() {
    return DevicePanToChannel(CSoundSync::GetPan());
}

bool CSoundChannel::SetDeviceVolume(int32_t volume) {
    _CancelFade(m_VolumeFade);
    return CSoundSync::SetVolume(volume);
}

bool CSoundChannel::SetDevicePan(int32_t pan) {
    _CancelFade(m_PanFade);
    return CSoundSync::SetPan(pan);
}

// Returns the timer to kill and, for the volume fade only, whether to stop. m_StopAtFadeEnd is
// cleared here so that the stop happens at most once.
CSoundChannel::FadeEnd CSoundChannel::_EndFadeLocked(Fade& fade) {
    fade.active = false;
    FadeEnd end{fade.timer, false};
    if (&fade == &m_VolumeFade) {
        end.stop = m_StopAtFadeEnd;
        m_StopAtFadeEnd = false;
    }
    return end;
}

// Runs outside the state lock, because Stop cancels fades and KillTimer takes the timer service's
// lock.
void CSoundChannel::_FinishFade(const FadeEnd& end) {
    if (end.stop) Stop();
    if (m_Timers) m_Timers->KillTimer(end.timer);
}

// Returns at once when no fade of this kind is active, so a second cancel does nothing.
void CSoundChannel::_CancelFade(Fade& fade) {
    FadeEnd end;
    {
        CCriticalLock lock(m_StateLock);
        if (!fade.active) return;
        end = _EndFadeLocked(fade);
    }
    _FinishFade(end);
}

bool CSoundChannel::_StartFade(Fade& fade, int32_t target, uint32_t durationMs, bool stopAtEnd) {
    _CancelFade(fade);
    {
        CCriticalLock lock(m_StateLock);
        if (fade.active) return true;  // the cancel started another fade meanwhile
    }
    // Without a timer service the target is applied in one go, and a fade-out stops at once.
    if (!m_Timers) {
        _Apply(fade, target);
        if (stopAtEnd) Stop();
        return true;
    }
    Curve curve;
    curve.start = _Current(fade);
    curve.end = target;
    // For example, 300 ms gives 300 / 15 = 20 steps, and any duration under 15 ms gives 1 step.
    // Step 0 applies the start value.
    curve.steps = std::max<int32_t>(1, int32_t(durationMs / kFadeStepMs));
    // The timer is added before the state lock is taken, keeping to the rule that no timer call is
    // made while that lock is held.
    const uint32_t timer =
        m_Timers->AddTimer([this, &fade] { _FadeStep(fade); }, kFadeFirstDelayMs, kFadeStepMs, 0);
    // A step that fires before this point finds the fade inactive and returns. The curve then
    // begins on the next tick, 15 ms later.
    CCriticalLock lock(m_StateLock);
    fade.curve = curve;
    fade.timer = timer;
    fade.active = true;
    if (&fade == &m_VolumeFade) m_StopAtFadeEnd = stopAtEnd;
    return true;
}

// Each tick applies the current value and then advances. With 20 steps, the values run start,
// start + (end - start) / 20, and so on, and step 20 applies the end value and finishes, so there
// are 21 applies in all.
void CSoundChannel::_FadeStep(Fade& fade) {
    FadeEnd end;
    {
        // Held while the value is set, so a cancel that returns has seen the last step.
        CCriticalLock lock(m_StateLock);
        if (!fade.active) return;
        _Apply(fade, fade.curve.Value());
        if (!fade.curve.AtEnd()) {
            ++fade.curve.step;
            return;
        }
        // The fade is ended under the lock, but killing its timer and any stop wait until the lock
        // is released.
        end = _EndFadeLocked(fade);
    }
    _FinishFade(end);
}

bool CSoundChannel::FadeVolume(int32_t target, uint32_t durationMs) {
    return IsOpen() && _StartFade(m_VolumeFade, target, durationMs, false);
}

bool CSoundChannel::FadePan(int32_t target, uint32_t durationMs) {
    return IsOpen() && _StartFade(m_PanFade, target, durationMs, false);
}

// Fades to 0 with stop-at-end set, so the sound stops once the last step has set volume 0.
bool CSoundChannel::FadeOut(uint32_t durationMs) {
    return IsOpen() && _StartFade(m_VolumeFade, 0, durationMs, true);
}

// The current volume becomes the target. The device volume drops to 0 before playing, so the start
// is silent, and then the fade raises it back. The result of PlayTimes is not passed on.
bool CSoundChannel::FadeIn(int32_t times, uint32_t durationMs, uint32_t startMs) {
    Stop();
    if (!IsOpen()) return false;
    const int32_t volume = GetVolume();
    _ApplyVolume(0);
    PlayTimes(times, startMs);
    _StartFade(m_VolumeFade, volume, durationMs, false);
    return true;
}

// The flag is cleared under the lock and the timer is killed after it is released.
void CSoundChannel::_KillWatch() {
    uint32_t timer;
    {
        CCriticalLock lock(m_StateLock);
        if (!m_WatchActive) return;
        m_WatchActive = false;
        timer = m_WatchTimer;
    }
    if (m_Timers) m_Timers->KillTimer(timer);
}

// Gives the time until `before` ms short of the sound's length, counted from the length and not
// from the play position. For example, length 1500 with before 20 gives 1480, and a sound of 20 ms
// or less gives 0.
uint32_t CSoundChannel::_WatchDelay(uint32_t before) {
    const uint32_t length = GetLength();
    return length > before ? length - before : 0;
}

// One play or a loop (times <= 0) needs no watch. Otherwise the sound plays once and a watch timer
// is armed to fire first about 20 ms before the length, then every 1 ms.
bool CSoundChannel::PlayTimes(int32_t times, uint32_t startMs) {
    Stop();
    if (!IsOpen()) return false;
    if (times <= 1 || !m_Timers) return CSoundSync::Play(times <= 0, startMs);
    _KillWatch();
    const uint32_t timer = m_Timers->AddTimer([this] { _WatchStep(); }, _WatchDelay(20), 1, 0);
    const bool played = CSoundSync::Play(false, startMs);
    CCriticalLock lock(m_StateLock);
    m_WatchTimer = timer;
    m_WatchActive = true;
    // For example, times 3 leaves 2 plays still to start.
    m_RemainingPlays = times - 1;
    return played;
}

// While the sound plays with plays still left, a tick just waits. Once it has stopped, the tick
// starts the next play and counts it. The watch ends when no plays remain, so with times 2 the
// second play runs unwatched.
void CSoundChannel::_WatchStep() {
    uint32_t timer;
    {
        CCriticalLock lock(m_StateLock);
        if (!m_WatchActive) return;
        const bool playing = IsPlaying();
        if (playing && m_RemainingPlays > 0) return;
        if (!playing) {
            CSoundSync::Play(false, 0);
            --m_RemainingPlays;
            if (m_RemainingPlays > 0) {
                // Watch again from shortly before this play's end.
                m_Timers->KillTimer(m_WatchTimer);
                m_WatchTimer = m_Timers->AddTimer([this] { _WatchStep(); }, _WatchDelay(19), 1, 0);
                return;
            }
        }
        // No plays remain, so the watch ends. Its timer is killed once the lock is released.
        m_WatchActive = false;
        timer = m_WatchTimer;
    }
    m_Timers->KillTimer(timer);
}
