// A thin wrapper over one buffer of the sound device. Every operation gives false, 0 or
// nothing when the buffer or its device is missing. Play, Lock, GetStatus and Restore report
// 1 when all went well, -1 when the buffer has lost its memory, 0 on any other failure.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/audio_device.h"

class CDirectSound;

constexpr int kSoundOk = 1;
constexpr int kSoundLost = -1;
constexpr int kSoundFailed = 0;

// True for a status that says the buffer plays (once or looping).
inline bool IsPlayingStatus(uint32_t status) {
    return status & (platform::kAudioStatusPlaying | platform::kAudioStatusLooping);
}

class CDirectSoundBuffer {
public:
    explicit CDirectSoundBuffer(CDirectSound* device) : m_Device(device) {}
    virtual ~CDirectSoundBuffer() = default;
    CDirectSoundBuffer(const CDirectSoundBuffer&) = delete;
    CDirectSoundBuffer& operator=(const CDirectSoundBuffer&) = delete;

    // A silent secondary buffer of `bytes` bytes in `format`.
    [[nodiscard]] virtual bool Create(const platform::WaveFormat& format, uint32_t bytes);
    virtual void Release() { m_Buffer.reset(); }
    virtual bool SetFormat(const platform::WaveFormat& format);
    virtual bool GetFormat(platform::WaveFormat& format);
    virtual bool SetVolume(int32_t volume);
    virtual bool GetVolume(int32_t& volume);
    virtual bool SetPan(int32_t pan);
    virtual bool GetPan(int32_t& pan);
    virtual bool SetFrequency(uint32_t frequency);
    virtual bool GetFrequency(uint32_t& frequency);
    virtual bool SetCurrentPosition(uint32_t bytes);
    virtual bool GetCurrentPosition(uint32_t* play, uint32_t* write);
    virtual int Play(bool looping);
    virtual bool Stop();
    virtual int Lock(uint32_t offset, uint32_t bytes, void** part1, uint32_t* size1, void** part2,
                     uint32_t* size2);
    virtual bool Unlock(void* part1, uint32_t size1, void* part2, uint32_t size2);
    virtual int GetStatus(uint32_t& status);
    virtual int Restore();

    bool IsCreated() const { return m_Buffer != nullptr; }
    // Test hook: the buffer loses its memory (see platform::AudioBuffer::MarkLost).
    void MarkLost();

protected:
    // The buffer, or null when it or its device is missing.
    platform::AudioBuffer* _Buffer() const;
    platform::AudioDevice* _Device() const;

    CDirectSound* m_Device;
    std::unique_ptr<platform::AudioBuffer> m_Buffer;
};

// The primary buffer: its format is the output format the device asks for.
class CDirectSoundPrimaryBuffer : public CDirectSoundBuffer {
public:
    using CDirectSoundBuffer::CDirectSoundBuffer;
    // Releases any old buffer, makes the primary buffer and sets the format; false (and no
    // buffer) when the format cannot be set.
    [[nodiscard]] bool Create(const platform::WaveFormat& format, uint32_t bytes = 0) override;
};
