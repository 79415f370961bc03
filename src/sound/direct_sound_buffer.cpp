/*
 * Forwards each buffer operation to the platform buffer, reached through the owning CDirectSound,
 * so that every call fails when that object has no platform device. Create makes a secondary
 * buffer with the process-wide caps from CSoundBufferOptions and fills it with the format's
 * silence byte through one Lock/Unlock pair. A failure at any step releases the buffer, so
 * IsCreated is false afterwards. The primary buffer's Create ignores the size and only carries the
 * output format.
 */
#include "sound/direct_sound_buffer.h"

#include <cstring>

#include "platform/log.h"
#include "sound/direct_sound.h"
#include "sound/sound_buffer_options.h"

platform::AudioDevice* CDirectSoundBuffer::_Device() const {
    return m_Device ? m_Device->GetDevice() : nullptr;
}

// A buffer still held counts as missing while the owning device has no platform device.
platform::AudioBuffer* CDirectSoundBuffer::_Buffer() const {
    return _Device() ? m_Buffer.get() : nullptr;
}

bool CDirectSoundBuffer::Create(const platform::WaveFormat& format, uint32_t bytes) {
    // Releasing first means a failed re-create never leaves the previous buffer in place.
    Release();
    platform::AudioDevice* device = _Device();
    if (!device) return false;
    m_Buffer = device->CreateBuffer(format, bytes, CSoundBufferOptions::Get().GetCaps());
    if (!m_Buffer) {
        KLOG_WARN("%u bytes: buffer not created", bytes);
        return false;
    }
    void *part1, *part2;
    uint32_t size1, size2;
    // The whole buffer is locked from offset 0; the device may hand it back in two parts, so both
    // parts are filled.
    if (Lock(0, bytes, &part1, &size1, &part2, &size2) != kSoundOk) {
        Release();
        return false;
    }
    std::memset(part1, platform::SilenceByte(format), size1);
    if (part2) std::memset(part2, platform::SilenceByte(format), size2);
    if (!Unlock(part1, size1, part2, size2)) {
        Release();
        return false;
    }
    return true;
}

bool CDirectSoundBuffer::SetFormat(const platform::WaveFormat& format) {
    return _Buffer() && _Buffer()->SetFormat(format);
}

bool CDirectSoundBuffer::GetFormat(platform::WaveFormat& format) {
    return _Buffer() && _Buffer()->GetFormat(format);
}

bool CDirectSoundBuffer::SetVolume(int32_t volume) {
    return _Buffer() && _Buffer()->SetVolume(volume);
}

bool CDirectSoundBuffer::GetVolume(int32_t& volume) {
    return _Buffer() && _Buffer()->GetVolume(volume);
}

bool CDirectSoundBuffer::SetPan(int32_t pan) {
    return _Buffer() && _Buffer()->SetPan(pan);
}

bool CDirectSoundBuffer::GetPan(int32_t& pan) {
    return _Buffer() && _Buffer()->GetPan(pan);
}

bool CDirectSoundBuffer::SetFrequency(uint32_t frequency) {
    return _Buffer() && _Buffer()->SetFrequency(frequency);
}

bool CDirectSoundBuffer::GetFrequency(uint32_t& frequency) {
    return _Buffer() && _Buffer()->GetFrequency(frequency);
}

bool CDirectSoundBuffer::SetCurrentPosition(uint32_t bytes) {
    return _Buffer() && _Buffer()->SetCurrentPosition(bytes);
}

bool CDirectSoundBuffer::GetCurrentPosition(uint32_t* play, uint32_t* write) {
    return _Buffer() && _Buffer()->GetCurrentPosition(play, write);
}

int CDirectSoundBuffer::Play(bool looping) {
    // The platform result is passed through as an int, so a lost buffer reaches the caller as
    // kSoundLost (-1).
    return _Buffer() ? int(_Buffer()->Play(looping)) : kSoundFailed;
}

bool CDirectSoundBuffer::Stop() {
    return _Buffer() && _Buffer()->Stop();
}

int CDirectSoundBuffer::Lock(uint32_t offset, uint32_t bytes, void** part1, uint32_t* size1,
                             void** part2, uint32_t* size2) {
    if (!_Buffer()) return kSoundFailed;
    return int(_Buffer()->Lock(offset, bytes, part1, size1, part2, size2));
}

bool CDirectSoundBuffer::Unlock(void* part1, uint32_t size1, void* part2, uint32_t size2) {
    return _Buffer() && _Buffer()->Unlock(part1, size1, part2, size2);
}

int CDirectSoundBuffer::GetStatus(uint32_t& status) {
    // Zeroed first so that a missing buffer reads as not playing through IsPlayingStatus.
    status = 0;
    return _Buffer() ? int(_Buffer()->GetStatus(status)) : kSoundFailed;
}

int CDirectSoundBuffer::Restore() {
    return _Buffer() ? int(_Buffer()->Restore()) : kSoundFailed;
}

void CDirectSoundBuffer::MarkLost() {
    if (_Buffer()) _Buffer()->MarkLost();
}

bool CDirectSoundPrimaryBuffer::Create(const platform::WaveFormat& format, uint32_t) {
    Release();
    platform::AudioDevice* device = _Device();
    if (!device) return false;
    // This result is not checked here; a null buffer makes SetFormat fail through _Buffer, and the
    // branch below then releases.
    m_Buffer = device->CreatePrimaryBuffer();
    if (!SetFormat(format)) {
        Release();
        return false;
    }
    return true;
}
