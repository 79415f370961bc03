/*
 * Wraps each CSound operation in m_SyncLock so that calls from several threads run one at a time.
 * It also keeps the last in-range device volume and pan, and Open puts them back on each new
 * sound.
 */
#include "sound/sound_sync.h"

#include "app/critical_lock.h"
#include "platform/audio_device.h"

// Opening and re-applying happen under one lock hold, so no other thread can change volume or pan
// in between.
bool CSoundSync::Open(const std::string& name) {
    CCriticalLock lock(m_SyncLock);
    if (!CSound::Open(name)) return false;
    // A new sound takes the volume and pan this one was set to.
    CSound::SetVolume(m_Volume);
    CSound::SetPan(m_Pan);
    return true;
}

void CSoundSync::Close() {
    CCriticalLock lock(m_SyncLock);
    CSound::Close();
}

bool CSoundSync::Play(bool loop, uint32_t startMs) {
    CCriticalLock lock(m_SyncLock);
    return CSound::Play(loop, startMs);
}

bool CSoundSync::Stop() {
    CCriticalLock lock(m_SyncLock);
    return CSound::Stop();
}

bool CSoundSync::Pause() {
    CCriticalLock lock(m_SyncLock);
    return CSound::Pause();
}

bool CSoundSync::Replay() {
    CCriticalLock lock(m_SyncLock);
    return CSound::Replay();
}

bool CSoundSync::Seek(uint32_t ms) {
    CCriticalLock lock(m_SyncLock);
    return CSound::Seek(ms);
}

uint32_t CSoundSync::Tell() {
    CCriticalLock lock(m_SyncLock);
    return CSound::Tell();
}

// Only values from silent to full are remembered. An out-of-range value is still passed to CSound,
// but the next Open reuses the last valid one.
bool CSoundSync::SetVolume(int32_t volume) {
    CCriticalLock lock(m_SyncLock);
    if (volume >= platform::kAudioVolumeSilent && volume <= platform::kAudioVolumeFull)
        m_Volume = volume;
    return CSound::SetVolume(volume);
}

int32_t CSoundSync::GetVolume() {
    CCriticalLock lock(m_SyncLock);
    return CSound::GetVolume();
}

// The same rule holds for pan: only values from left to right are kept for the next Open.
bool CSoundSync::SetPan(int32_t pan) {
    CCriticalLock lock(m_SyncLock);
    if (pan >= platform::kAudioPanLeft && pan <= platform::kAudioPanRight) m_Pan = pan;
    return CSound::SetPan(pan);
}

int32_t CSoundSync::GetPan() {
    CCriticalLock lock(m_SyncLock);
    return CSound::GetPan();
}

bool CSoundSync::SetFrequency(uint32_t frequency) {
    CCriticalLock lock(m_SyncLock);
    return CSound::SetFrequency(frequency);
}

int32_t CSoundSync::GetFrequency() {
    CCriticalLock lock(m_SyncLock);
    return CSound::GetFrequency();
}

bool CSoundSync::IsPlaying() {
    CCriticalLock lock(m_SyncLock);
    return CSound::IsPlaying();
}

bool CSoundSync::IsPaused() {
    CCriticalLock lock(m_SyncLock);
    return CSound::IsPaused();
}

bool CSoundSync::IsLoop() {
    CCriticalLock lock(m_SyncLock);
    return CSound::IsLoop();
}

uint32_t CSoundSync::GetLength() {
    CCriticalLock lock(m_SyncLock);
    return CSound::GetLength();
}

std::string CSoundSync::GetName() {
    CCriticalLock lock(m_SyncLock);
    return CSound::GetName();
}

// The rebuild runs under the same lock, so no play or volume call can interleave with it.
bool CSoundSync::Restore() {
    CCriticalLock lock(m_SyncLock);
    return CSound::Restore();
}

// Reports open while the base holds an inner sound, checked under the lock like every other call.
bool CSoundSync::IsOpen() {
    CCriticalLock lock(m_SyncLock);
    return HasInner();
}
