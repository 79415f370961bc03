/*
 * Wraps one stream's FFmpeg codec. OpenCodec builds the codec and opens it for the stream. Receive
 * pulls frames, feeding the codec that stream's packets from Input::Next whenever it asks for
 * more. FlushCodec forgets buffered data after a seek. Subclasses adjust the codec in _Configure,
 * which runs after the parameters are copied in and before avcodec_open2.
 */
#include "platform/video/ffmpeg_stream_decoder.h"

#include <cerrno>

namespace platform::ffmpeg {

bool StreamDecoder::OpenCodec(const Input& input, AVStream* stream, std::string& why) {
    const Library& ff = Ffmpeg();
    CloseCodec();
    const AVCodec* codec = ff.avcodec_find_decoder(stream->codecpar->codec_id);
    if (!codec) {
        why = std::string("no decoder for ") + ff.avcodec_get_name(stream->codecpar->codec_id);
        return false;
    }
    // A failed allocation tears down whatever was already made.
    m_Codec.reset(ff.avcodec_alloc_context3(codec));
    m_Packet.reset(ff.av_packet_alloc());
    m_Frame.reset(ff.av_frame_alloc());
    if (!m_Codec || !m_Packet || !m_Frame) {
        why = "out of memory";
        CloseCodec();
        return false;
    }
    int rc = ff.avcodec_parameters_to_context(m_Codec.get(), stream->codecpar);
    if (rc >= 0) {
        m_Codec->pkt_timebase = stream->time_base;
        // One thread: decoding stays on the caller's thread and its results repeat exactly.
        m_Codec->thread_count = 1;
        m_Codec->flags |= AV_CODEC_FLAG_BITEXACT;
        _Configure(*m_Codec);
        rc = ff.avcodec_open2(m_Codec.get(), codec, nullptr);
    }
    if (rc < 0) {
        why = ErrorText("the decoder cannot be opened", rc);
        CloseCodec();
        return false;
    }
    m_Stream = stream;
    m_Start = input.StartOf(stream);
    m_Draining = false;
    return true;
}

void StreamDecoder::CloseCodec() {
    m_Codec.reset();
    m_Packet.reset();
    m_Frame.reset();
    m_Stream = nullptr;
    m_Draining = false;
}

void StreamDecoder::FlushCodec() {
    if (m_Codec) Ffmpeg().avcodec_flush_buffers(m_Codec.get());
    m_Draining = false;
}

// With a 1/90000 time base and m_Start 9000, a stamp of 189000 gives 2000 ms.
int64_t StreamDecoder::ToMs(int64_t timestamp) const {
    return Ffmpeg().av_rescale_q(timestamp - m_Start, m_Stream->time_base, AVRational{1, 1000});
}

int StreamDecoder::Receive(Input& input, std::string& why) {
    const Library& ff = Ffmpeg();
    if (!m_Codec) return 0;
    // The previous frame is released so that m_Frame can take the next one.
    ff.av_frame_unref(m_Frame.get());
    int badPackets = 0;
    for (;;) {
        int rc = ff.avcodec_receive_frame(m_Codec.get(), m_Frame.get());
        if (rc == 0) return 1;
        if (rc == AVERROR_EOF) return 0;
        if (rc != AVERROR(EAGAIN)) {
            why = ErrorText("decoding failed", rc);
            return -1;
        }
        // Once the empty packet has been sent, a request for more input means the codec has
        // nothing left.
        if (m_Draining) return 0;
        const int got = input.Next(m_Stream, m_Packet.get(), why);
        if (got < 0) return -1;
        // At the end of the stream an empty packet drains the frames the codec still holds.
        rc = ff.avcodec_send_packet(m_Codec.get(), got ? m_Packet.get() : nullptr);
        ff.av_packet_unref(m_Packet.get());
        if (!got) m_Draining = true;
        // More than kMaxBadPackets invalid packets in a row count as a failure; the count starts
        // over with each call and with each accepted packet. EAGAIN on send loops back to
        // receiving.
        if (rc >= 0) {
            badPackets = 0;
        } else if (rc == AVERROR_INVALIDDATA && ++badPackets <= kMaxBadPackets) {
            continue;
        } else if (rc != AVERROR(EAGAIN)) {
            why = ErrorText("decoding failed", rc);
            return -1;
        }
    }
}

}  // namespace platform::ffmpeg
