// The decoder interface every sound file kind implements: PCM out of a file, by position
// in milliseconds, optionally wrapping round to the start of the sound.
#pragma once

#include <cstdint>
#include <string>

#include "platform/audio_device.h"

// What GetKind reports.
constexpr int kWaveDecoderWav = 1;
constexpr int kWaveDecoderOggVorbis = 2;

class IWaveDecoder {
public:
    [[nodiscard]] virtual bool Open(const std::string& name) = 0;
    virtual void Close() = 0;
    // Length in ms.
    virtual uint32_t GetLength() = 0;
    // Length in seconds; consulted only for Ogg Vorbis.
    virtual double GetLengthSeconds() = 0;
    // The PCM format delivered by Read; null while nothing is open.
    virtual const platform::WaveFormat* GetFormat() = 0;
    // Decode position in ms.
    virtual uint32_t Tell() = 0;
    virtual bool Seek(uint32_t ms) = 0;
    // Delivers up to `bytes` bytes. With loop the data wraps round to its start; without,
    // `ended` is set once the end of the data was reached.
    virtual uint32_t Read(void* buffer, uint32_t bytes, bool loop, bool& ended) = 0;
    virtual int GetKind() = 0;
    virtual ~IWaveDecoder() = default;
};
