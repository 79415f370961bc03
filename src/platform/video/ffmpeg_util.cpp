/*
 * Supplies the bodies for ErrorText, the one-time log routing and FrameDuration; the callback
 * forwards FFmpeg's warnings and errors to the debug log.
 */
#include "platform/video/ffmpeg_util.h"

#include <cstdarg>
#include <mutex>

#include "platform/log.h"

extern "C" {
#include <libavutil/version.h>
}

namespace platform::ffmpeg {
namespace {

void LogCallback(void* object, int level, const char* format, va_list arguments) {
    // In FFmpeg a larger level is less severe, so info and debug messages are dropped, as is
    // everything while debug logging is off.
    if (level > AV_LOG_WARNING || !IsLogged(LogLevel::Debug)) return;
    // Kept per thread across calls, so FFmpeg can tell whether a line continues the previous one.
    static thread_local int printPrefix = 1;
    char line[1024];
    va_list copy;
    va_copy(copy, arguments);
    Ffmpeg().av_log_format_line2(object, level, format, copy, line, sizeof(line), &printPrefix);
    va_end(copy);
    std::string text = line;
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    if (!text.empty()) LogMessage(LogLevel::Debug, "FFmpeg: " + text);
}

}  // namespace

std::string ErrorText(const char* what, int error) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    Ffmpeg().av_strerror(error, text, sizeof(text));
    return std::string(what) + ": " + text;
}

void RouteFfmpegLog() {
    static std::once_flag once;
    std::call_once(once, [] { Ffmpeg().av_log_set_callback(LogCallback); });
}

int64_t FrameDuration(const AVFrame* frame) {
#if LIBAVUTIL_VERSION_INT >= AV_VERSION_INT(57, 30, 100)
    return frame->duration > 0 ? frame->duration : 0;
#else
    return frame->pkt_duration > 0 ? frame->pkt_duration : 0;
#endif
}

}  // namespace platform::ffmpeg
