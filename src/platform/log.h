// The engine's diagnostic log: one line per event, UTF-8, to stderr by default.
// Texts that come from game data are Shift-JIS: pass them through LogSjis or
// convert them with platform::SjisToUtf8 first.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace platform {

enum class LogLevel { Error = 0, Warning = 1, Info = 2, Debug = 3 };

void SetLogLevel(LogLevel level);
LogLevel GetLogLevel();
bool IsLogged(LogLevel level);

// Parses "error", "warning", "info" or "debug"; false for anything else.
bool ParseLogLevel(std::string_view text, LogLevel& level);

// Replaces where lines go (tests capture them); an empty function restores stderr.
using LogSink = std::function<void(LogLevel, std::string_view)>;
void SetLogSink(LogSink sink);

void LogMessage(LogLevel level, std::string_view utf8);
void LogFormat(LogLevel level, const char* format, ...) __attribute__((format(printf, 2, 3)));
// A message whose text is Shift-JIS (a file name, a script text).
void LogSjis(LogLevel level, std::string_view prefixUtf8, std::string_view sjis);

}  // namespace platform

#define KLOG_ERROR(...) ::platform::LogFormat(::platform::LogLevel::Error, __VA_ARGS__)
#define KLOG_WARN(...) ::platform::LogFormat(::platform::LogLevel::Warning, __VA_ARGS__)
#define KLOG_INFO(...)                                                   \
    do {                                                                 \
        if (::platform::IsLogged(::platform::LogLevel::Info))            \
            ::platform::LogFormat(::platform::LogLevel::Info, __VA_ARGS__); \
    } while (0)
#define KLOG_DEBUG(...)                                                   \
    do {                                                                  \
        if (::platform::IsLogged(::platform::LogLevel::Debug))            \
            ::platform::LogFormat(::platform::LogLevel::Debug, __VA_ARGS__); \
    } while (0)
