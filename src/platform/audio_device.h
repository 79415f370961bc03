// The sound device the engine plays through: secondary buffers of PCM data that a mixer
// plays, each with its own format, cursors, volume, pan and frequency, and one primary
// buffer that stands for the output itself. Units follow the engine's sound layer:
// volume in hundredths of a decibel (-10000..0), pan -10000 (left) .. 10000 (right),
// positions and sizes in bytes of the buffer's own format.
#pragma once

#include <cstdint>
#include <memory>

namespace platform {

// A PCM format, laid out as the wave format record of a WAV file.
struct WaveFormat {
    uint16_t formatTag = 0;  // kWaveFormatPcm
    uint16_t channels = 0;
    uint32_t samplesPerSec = 0;
    uint32_t avgBytesPerSec = 0;
    uint16_t blockAlign = 0;
    uint16_t bitsPerSample = 0;
    uint16_t extraSize = 0;
};

constexpr uint16_t kWaveFormatPcm = 1;

// True for the formats a buffer can hold: PCM, 8 or 16 bits, mono or stereo,
// 100..200000 Hz, a block align that matches channels and bits.
bool IsPlayablePcm(const WaveFormat& format);

// The byte value of silence: 0x80 for unsigned 8-bit samples, 0 for 16-bit ones.
inline uint8_t SilenceByte(const WaveFormat& format) {
    return format.bitsPerSample == 8 ? uint8_t(0x80) : uint8_t(0);
}

// What a secondary buffer lets its owner change besides the volume.
enum AudioBufferCaps : uint32_t {
    kAudioCapsPan = 1u << 0,
    kAudioCapsFrequency = 1u << 1,
};

// Status bits of a buffer.
enum AudioStatus : uint32_t {
    kAudioStatusPlaying = 1u << 0,
    kAudioStatusLost = 1u << 1,
    kAudioStatusLooping = 1u << 2,
};

// Results of the calls that can meet a lost buffer.
enum class AudioResult : int { Failed = 0, Ok = 1, Lost = -1 };

constexpr int32_t kAudioVolumeSilent = -10000;
constexpr int32_t kAudioVolumeFull = 0;
constexpr int32_t kAudioPanLeft = -10000;
constexpr int32_t kAudioPanRight = 10000;
constexpr uint32_t kAudioFrequencyMin = 100;
constexpr uint32_t kAudioFrequencyMax = 200000;
constexpr uint32_t kAudioBufferMinBytes = 4;
constexpr uint32_t kAudioBufferMaxBytes = 0x0FFFFFFF;

class AudioBuffer {
public:
    virtual ~AudioBuffer() = default;

    // Only the primary buffer takes a format; secondary buffers keep the one they were made with.
    virtual bool SetFormat(const WaveFormat& format) = 0;
    virtual bool GetFormat(WaveFormat& format) = 0;
    virtual uint32_t GetSize() = 0;

    virtual bool SetVolume(int32_t volume) = 0;
    virtual bool GetVolume(int32_t& volume) = 0;
    virtual bool SetPan(int32_t pan) = 0;
    virtual bool GetPan(int32_t& pan) = 0;
    // Playback rate in Hz; 0 returns to the format's own rate.
    virtual bool SetFrequency(uint32_t frequency) = 0;
    virtual bool GetFrequency(uint32_t& frequency) = 0;

    virtual bool SetCurrentPosition(uint32_t playBytes) = 0;
    // The play cursor is the next byte the mixer takes; the write cursor, where it is safe to
    // write, is a short fixed lead ahead of it while playing and equal to it when stopped.
    virtual bool GetCurrentPosition(uint32_t* play, uint32_t* write) = 0;

    virtual AudioResult Play(bool looping) = 0;
    virtual bool Stop() = 0;

    // Gives write access to a region that may wrap past the end (then part2 is the start of
    // the buffer). The parts hold the buffer's current bytes; Unlock stores them.
    virtual AudioResult Lock(uint32_t offset, uint32_t bytes, void** part1, uint32_t* size1,
                             void** part2, uint32_t* size2) = 0;
    virtual bool Unlock(void* part1, uint32_t size1, void* part2, uint32_t size2) = 0;

    // Status bits (AudioStatus); Lost when the buffer has lost its memory.
    virtual AudioResult GetStatus(uint32_t& status) = 0;
    // Gives a lost buffer its memory back (silent; the owner writes it again).
    virtual AudioResult Restore() = 0;

    // Test hook: the buffer loses its memory the way a system sound device may take it away.
    // It stops being heard, Play and Lock report Lost until Restore.
    virtual void MarkLost() = 0;
};

class AudioDevice {
public:
    virtual ~AudioDevice() = default;

    // A secondary buffer of bytes in the given format (silent, stopped at 0); null on failure.
    virtual std::unique_ptr<AudioBuffer> CreateBuffer(const WaveFormat& format, uint32_t bytes,
                                                      uint32_t caps) = 0;
    // The primary buffer: its format is the output format asked for, its volume the master volume.
    virtual std::unique_ptr<AudioBuffer> CreatePrimaryBuffer() = 0;

    // Test hook: every secondary buffer loses its memory at once.
    virtual void MarkAllLost() = 0;
};

// The process's sound device, set by the program (not owned); null when there is none.
AudioDevice* GetAudioDevice();
void SetAudioDevice(AudioDevice* device);

}  // namespace platform
