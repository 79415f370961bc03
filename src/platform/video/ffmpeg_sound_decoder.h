// The sound stream: decodes the track and converts it with libswresample to 16-bit stereo
// PCM at the track's own rate (a rate the mixer cannot play becomes 48000 Hz). Samples are
// handed out as a continuous stream that starts with the movie: a track that starts late
// or skips forward is padded with silence, and after a seek the samples before the target
// are dropped, so the stream's position is always the movie's time.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/audio_device.h"
#include "platform/video/ffmpeg_stream_decoder.h"

struct SwrContext;

namespace platform::ffmpeg {

class SoundDecoder : public StreamDecoder {
public:
    // A jump in the track's time stamps up to this long is filled with silence; a longer one
    // is taken as a damaged stamp and ignored.
    static constexpr uint32_t kMaxGapMs = 1000;

    SoundDecoder() = default;
    ~SoundDecoder() override;
    SoundDecoder(const SoundDecoder&) = delete;
    SoundDecoder& operator=(const SoundDecoder&) = delete;

    bool Open(const Input& input, WaveFormat& format, std::string& why);
    void Close();

    // Up to `bytes` of PCM (whole sample frames); 0 at the end, -1 on failure.
    int64_t Read(Input& input, uint8_t* out, uint32_t bytes, std::string& why);
    // After a seek: the stream continues at `ms`.
    void Flush(uint32_t ms);

private:
    static constexpr int kChannels = 2;

    // Converts the decoded frame into m_Pending, placed at its time.
    bool _Convert(std::string& why);
    bool _SetUpResampler(const AVFrame& frame, std::string& why);

    SwrContext* m_Resampler = nullptr;
    AVChannelLayout m_InLayout{};
    int m_InFormat = -1;
    int m_InRate = 0;
    uint32_t m_OutRate = 0;
    std::vector<int16_t> m_Pending;  // interleaved
    size_t m_PendingFrames = 0;
    size_t m_PendingPos = 0;
    int64_t m_NextSample = 0;  // where on the movie's time line (sample frames) the next goes
    bool m_Skipping = true;    // dropping what lies before m_NextSample (after open or a seek)
    bool m_Ended = false;
};

}  // namespace platform::ffmpeg
