// The movie decoder on FFmpeg (libavformat, libavcodec, libswscale, libswresample): any
// container and codecs FFmpeg reads, pictures converted into the engine's pixel layouts,
// sound as 16-bit stereo PCM. The only place FFmpeg is seen; the engine reaches it through
// platform/video_decoder.h. FFmpeg's libraries are loaded when the first movie is opened;
// without them every movie fails to open.
#pragma once

#include <memory>

#include "platform/video_decoder.h"

namespace platform {

std::unique_ptr<VideoDecoder> CreateFfmpegVideoDecoder();
// Makes FFmpeg's decoder the process's video decoder (SetVideoDecoderFactory).
void InstallFfmpegVideoDecoder();

}  // namespace platform
