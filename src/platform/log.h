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

// "Class::Method()" from a compiler's function signature (__PRETTY_FUNCTION__): return type,
// namespaces, template arguments, parameters and lambda suffixes removed.
std::string DiagnosticOrigin(std::string_view prettyFunction);
// One diagnostic line: the origin of prettyFunction, a blank, then the formatted text.
void LogDiagnostic(LogLevel level, const char* prettyFunction, const char* format, ...)
    __attribute__((format(printf, 3, 4)));

}  // namespace platform

// Diagnostics: every line names the class and operation it comes from, taken from the
// enclosing function ("CZipBuffer::Decode() out of memory ..."). Write the rest in English;
// texts the game itself defines are passed word for word.
#define KLOG_AT(level, ...)                                                     \
    do {                                                                        \
        if (::platform::IsLogged(level))                                        \
            ::platform::LogDiagnostic(level, __PRETTY_FUNCTION__, __VA_ARGS__); \
    } while (0)
#define KLOG_ERROR(...) KLOG_AT(::platform::LogLevel::Error, __VA_ARGS__)
#define KLOG_WARN(...) KLOG_AT(::platform::LogLevel::Warning, __VA_ARGS__)
#define KLOG_INFO(...) KLOG_AT(::platform::LogLevel::Info, __VA_ARGS__)
#define KLOG_DEBUG(...) KLOG_AT(::platform::LogLevel::Debug, __VA_ARGS__)
