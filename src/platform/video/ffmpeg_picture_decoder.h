// The picture stream: decodes pictures in order with their times, skips the pictures
// before a seek target, and converts the last picture into the engine's pixel layouts
// (scaled when the target's size differs) with libswscale.
#pragma once

#include <cstdint>
#include <string>

#include "platform/video/ffmpeg_stream_decoder.h"

struct SwsContext;

namespace platform::ffmpeg {

class PictureDecoder : public StreamDecoder {
public:
    PictureDecoder() = default;
    ~PictureDecoder() override;
    PictureDecoder(const PictureDecoder&) = delete;
    PictureDecoder& operator=(const PictureDecoder&) = delete;

    bool Open(const Input& input, std::string& why);
    void Close();

    // The frame length when the stream does not give one, from its frame rate.
    uint32_t FallbackDurationMs() const { return m_FallbackDurationMs; }
    void GetFrameRate(uint32_t& num, uint32_t& den) const;

    // Like Receive, for the next picture at or after the skip point; its time and length.
    int Decode(Input& input, uint32_t& timeMs, uint32_t& durationMs, std::string& why);
    bool Convert(const PixelTarget& target);
    // After a seek: drop pictures that end before `ms`.
    void Flush(uint32_t skipUntilMs);

private:
    void _Configure(AVCodecContext& codec) override;

    bool m_HasFrame = false;
    SwsContext* m_Scaler = nullptr;
    AVRational m_FrameRate{0, 1};
    uint32_t m_FallbackDurationMs = 33;
    int64_t m_NextMs = 0;  // where a picture without a time stamp goes
    int64_t m_SkipUntilMs = 0;
};

}  // namespace platform::ffmpeg
