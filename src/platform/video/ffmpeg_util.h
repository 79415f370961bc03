// What the FFmpeg pieces share: owning pointers for FFmpeg's objects, error texts, and the
// route of FFmpeg's own messages into the debug log.
#pragma once

#include <memory>
#include <string>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/frame.h>
}

namespace platform::ffmpeg {

struct FrameDeleter {
    void operator()(AVFrame* frame) const { av_frame_free(&frame); }
};
struct PacketDeleter {
    void operator()(AVPacket* packet) const { av_packet_free(&packet); }
};
struct CodecDeleter {
    void operator()(AVCodecContext* codec) const { avcodec_free_context(&codec); }
};
using FramePtr = std::unique_ptr<AVFrame, FrameDeleter>;
using PacketPtr = std::unique_ptr<AVPacket, PacketDeleter>;
using CodecPtr = std::unique_ptr<AVCodecContext, CodecDeleter>;

// "what: FFmpeg's text for the error".
std::string ErrorText(const char* what, int error);

// FFmpeg's own messages go to the engine's debug log; done once per process.
void RouteFfmpegLog();

// A length of the frame in the stream's time base, from the frame itself (0 when unknown).
int64_t FrameDuration(const AVFrame* frame);

}  // namespace platform::ffmpeg
