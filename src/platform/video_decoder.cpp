/*
 * Holds the installed factory under a mutex; CreateVideoDecoder copies the factory under the lock
 * and calls the copy after releasing it.
 */
#include "platform/video_decoder.h"

#include <mutex>

namespace platform {
namespace {

std::mutex g_mutex;
VideoDecoderFactory g_factory;

}  // namespace

void SetVideoDecoderFactory(VideoDecoderFactory factory) {
    std::lock_guard lock(g_mutex);
    g_factory = std::move(factory);
}

std::unique_ptr<VideoDecoder> CreateVideoDecoder() {
    VideoDecoderFactory factory;
    {
        std::lock_guard lock(g_mutex);
        factory = g_factory;
    }
    return factory ? factory() : nullptr;
}

}  // namespace platform
