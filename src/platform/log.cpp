#include "platform/log.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <vector>

#include "platform/text/encoding.h"

namespace platform {
namespace {

std::atomic<int> g_level{int(LogLevel::Warning)};
std::mutex g_sinkMutex;
LogSink g_sink;

const char* LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Error: return "error";
        case LogLevel::Warning: return "warning";
        case LogLevel::Info: return "info";
        case LogLevel::Debug: return "debug";
    }
    return "?";
}

}  // namespace

void SetLogLevel(LogLevel level) { g_level = int(level); }
LogLevel GetLogLevel() { return LogLevel(g_level.load()); }
bool IsLogged(LogLevel level) { return int(level) <= g_level.load(); }

bool ParseLogLevel(std::string_view text, LogLevel& level) {
    static const std::pair<std::string_view, LogLevel> names[] = {
        {"error", LogLevel::Error}, {"warning", LogLevel::Warning},
        {"info", LogLevel::Info}, {"debug", LogLevel::Debug}};
    for (const auto& [name, value] : names) {
        if (text == name) {
            level = value;
            return true;
        }
    }
    return false;
}

void SetLogSink(LogSink sink) {
    std::lock_guard lock(g_sinkMutex);
    g_sink = std::move(sink);
}

void LogMessage(LogLevel level, std::string_view utf8) {
    if (!IsLogged(level)) return;
    std::lock_guard lock(g_sinkMutex);
    if (g_sink) {
        g_sink(level, utf8);
        return;
    }
    std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), int(utf8.size()), utf8.data());
}

void LogFormat(LogLevel level, const char* format, ...) {
    if (!IsLogged(level)) return;
    va_list args;
    va_start(args, format);
    va_list copy;
    va_copy(copy, args);
    int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string text(length > 0 ? size_t(length) : 0, '\0');
    if (length > 0) std::vsnprintf(text.data(), text.size() + 1, format, args);
    va_end(args);
    LogMessage(level, text);
}

void LogSjis(LogLevel level, std::string_view prefixUtf8, std::string_view sjis) {
    if (!IsLogged(level)) return;
    std::string line(prefixUtf8);
    line += SjisToUtf8(sjis);
    LogMessage(level, line);
}

}  // namespace platform
