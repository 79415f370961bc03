// Movie decoding: the engine hands a movie's bytes to a decoder and takes back its pictures,
// each with its time, and its sound track as PCM. The program installs the FFmpeg decoder
// (platform/video); without one no movie can be opened.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/audio_device.h"

namespace platform {

// Where a movie's bytes come from (the engine's file layer).
class VideoSource {
public:
    virtual ~VideoSource() = default;
    // Bytes read; 0 at the end, -1 on failure.
    virtual int64_t Read(void* buffer, size_t size) = 0;
    // origin 0 start, 1 current, 2 end. The new position, or -1.
    virtual int64_t Seek(int64_t offset, int origin) = 0;
    // -1 when unknown.
    virtual int64_t Size() = 0;
};

// The largest picture a movie may have. A bigger one is refused before anything is allocated
// for it.
constexpr int32_t kVideoMaxSide = 4096;
constexpr int64_t kVideoMaxPixels = int64_t(4096) * 2304;

struct VideoInfo {
    int32_t width = 0;
    int32_t height = 0;
    uint32_t frameRateNum = 0;  // frames per second as a fraction
    uint32_t frameRateDen = 1;
    uint32_t durationMs = 0;  // 0 when the container does not say
    bool hasAudio = false;
    WaveFormat audioFormat;  // 16-bit PCM, stereo, at the track's own rate
};

// Pixels a picture is converted into: rows top-down, `pitch` bytes apart, in the engine's
// layouts (15: 555, 16: 565, 24: B, G, R bytes, 32: 0x00RRGGBB words).
struct PixelTarget {
    uint8_t* pixels = nullptr;
    int32_t width = 0;
    int32_t height = 0;
    int32_t pitch = 0;
    int bitsPerPixel = 0;
};

class VideoDecoder {
public:
    virtual ~VideoDecoder() = default;

    // Reads the movie's header from the source. `name` only appears in diagnostics. False
    // (with one log line) when it is not a movie this decoder can play.
    virtual bool Open(std::unique_ptr<VideoSource> source, const std::string& name) = 0;
    virtual void Close() = 0;
    virtual const VideoInfo& GetInfo() const = 0;

    // Decodes the next picture: its start and its length in milliseconds from the start of
    // the movie. False at the end of the pictures, or when decoding failed (HasFailed).
    virtual bool DecodeFrame(uint32_t& timeMs, uint32_t& durationMs) = 0;
    // Converts the last decoded picture into the target, scaled to the target's size.
    virtual bool ConvertFrame(const PixelTarget& target) = 0;
    // The sound track's next bytes in GetInfo().audioFormat, whole sample frames; 0 at its
    // end, on failure, or without a sound track.
    virtual uint32_t ReadAudio(void* buffer, uint32_t bytes) = 0;
    // Both streams continue from `ms`: the next picture is the one showing at that time, and
    // the sound starts there.
    virtual bool Seek(uint32_t ms) = 0;
    // A reading or decoding error ended the movie early; it was logged once.
    virtual bool HasFailed() const = 0;
};

using VideoDecoderFactory = std::function<std::unique_ptr<VideoDecoder>()>;
// Installs the factory the engine's decoders come from; an empty one removes it.
void SetVideoDecoderFactory(VideoDecoderFactory factory);
// A new decoder, or null when no factory is installed.
std::unique_ptr<VideoDecoder> CreateVideoDecoder();

}  // namespace platform
