// What the FFmpeg pieces share: owning pointers for FFmpeg's objects, error texts, and the
// route of FFmpeg's own messages into the debug log.
#pragma once

#include <memory>
#include <string>

#include "platform/video/ffmpeg_library.h"

namespace platform::ffmpeg {

struct FrameDeleter {
    void operator()(AVFrame* frame) const { Ffmpeg().av_frame_free(&frame); }
};
struct PacketDeleter {
    void operator()(AVPacket* packet) const { Ffmpeg().av_packet_free(&packet); }
};
struct CodecDeleter {
    void operator()(AVCodecContext* codec) const { Ffmpeg().avcodec_free_context(&codec); }
};
using FramePtr = std::unique_ptr<AVFrame, FrameDeleter>;
using PacketPtr = std::unique_ptr<AVPacket, PacketDeleter>;
using CodecPtr = std::unique_ptr<AVCodecContext, CodecDeleter>;

// "what: FFmpeg's text for the error".
std::string ErrorText(const char* what, int error);

// FFmpeg's own messages go to the engine's debug log; done once per process, once FFmpeg is
// loaded.
void RouteFfmpegLog();

// A length of the frame in the stream's time base, from the frame itself (0 when unknown).
int64_t FrameDuration(const AVFrame* frame);

}  // namespace platform::ffmpeg
