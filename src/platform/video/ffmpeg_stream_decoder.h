// One stream's decoder: FFmpeg's codec for the stream, fed with the stream's packets from
// the input until it gives a frame. Damaged packets are skipped a few at a time; a stream
// that keeps failing ends with a reason. Decoding runs on the calling thread only, so
// headless runs repeat exactly.
#pragma once

#include <cstdint>
#include <string>

#include "platform/video/ffmpeg_input.h"
#include "platform/video/ffmpeg_util.h"

namespace platform::ffmpeg {

class StreamDecoder {
public:
    // Packets in a row the codec may refuse before the stream counts as broken.
    static constexpr int kMaxBadPackets = 16;

    virtual ~StreamDecoder() = default;

    // False with the reason in `why`.
    bool OpenCodec(const Input& input, AVStream* stream, std::string& why);
    void CloseCodec();
    bool IsOpen() const { return m_Codec != nullptr; }
    // Forgets everything buffered (after a seek).
    void FlushCodec();

    // The next frame into m_Frame: 1 one was given, 0 the stream has ended, -1 failure.
    int Receive(Input& input, std::string& why);

protected:
    // Milliseconds from the movie's start of a time stamp of this stream.
    int64_t ToMs(int64_t timestamp) const;

    // Settings for the codec before it is opened.
    virtual void _Configure(AVCodecContext& codec) {}

    CodecPtr m_Codec;
    FramePtr m_Frame;  // the frame the stream decodes into
    AVStream* m_Stream = nullptr;
    int64_t m_Start = 0;  // the movie's start in the stream's time base
    PacketPtr m_Packet;
    bool m_Draining = false;
};

}  // namespace platform::ffmpeg
