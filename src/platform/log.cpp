/*
 * Writes log lines to a replaceable sink guarded by a mutex, or to stderr with a level tag when no
 * sink is set, and filters them against a level held atomically. LogFormat and LogDiagnostic build
 * their text printf-style in two passes: one to measure, one to write. LogDiagnostic puts a short
 * Class::Method() origin, cut out of a compiler signature, in front of the text. LogSjis converts
 * game text to UTF-8 first. Each of these checks IsLogged before building any text, so a filtered
 * message is never formatted.
 */
#include "platform/log.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <vector>

#include "platform/text/encoding.h"

namespace platform {
namespace {

// Warning by default, so Error and Warning lines pass and Info and Debug lines are dropped until
// SetLogLevel raises the level.
std::atomic<int> g_level{int(LogLevel::Warning)};
std::mutex g_sinkMutex;
LogSink g_sink;

const char* LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Error:
            return "error";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Info:
            return "info";
        case LogLevel::Debug:
            return "debug";
    }
    // Reached only for a value the enumerators do not cover.
    return "?";
}

}  // namespace

void SetLogLevel(LogLevel level) {
    g_level = int(level);
}
LogLevel GetLogLevel() {
    return LogLevel(g_level.load());
}
bool IsLogged(LogLevel level) {
    // Lower numbers are more severe. At Info (2), Error, Warning and Info pass and Debug (3) does
    // not.
    return int(level) <= g_level.load();
}

bool ParseLogLevel(std::string_view text, LogLevel& level) {
    static const std::pair<std::string_view, LogLevel> names[] = {{"error", LogLevel::Error},
                                                                  {"warning", LogLevel::Warning},
                                                                  {"info", LogLevel::Info},
                                                                  {"debug", LogLevel::Debug}};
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
    // The lock is held across the sink call and the stderr write, so lines from different threads
    // do not interleave and SetLogSink cannot swap the sink during a write.
    std::lock_guard lock(g_sinkMutex);
    if (g_sink) {
        g_sink(level, utf8);
        return;
    }
    std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), int(utf8.size()), utf8.data());
}

namespace {

void AppendFormatted(std::string& text, const char* format, va_list args) {
    va_list copy;
    // The measuring vsnprintf uses up its va_list, so it works on a copy and leaves args for the
    // second pass.
    va_copy(copy, args);
    int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    // When the format yields nothing or fails, text is left as it was.
    if (length <= 0) return;
    size_t start = text.size();
    text.resize(start + size_t(length));
    // vsnprintf is given length + 1 bytes for its terminating NUL, which lands on the string's own
    // terminator after resize.
    std::vsnprintf(text.data() + start, size_t(length) + 1, format, args);
}

// Drops every "<...>" of a name (template arguments), nested ones included.
std::string WithoutTemplateArguments(std::string_view name) {
    std::string out;
    int depth = 0;
    for (char c : name) {
        if (c == '<')
            ++depth;
        else if (c == '>' && depth > 0)
            --depth;
        else if (depth == 0)
            out += c;
    }
    return out;
}

}  // namespace

void LogFormat(LogLevel level, const char* format, ...) {
    if (!IsLogged(level)) return;
    std::string text;
    va_list args;
    va_start(args, format);
    AppendFormatted(text, format, args);
    va_end(args);
    LogMessage(level, text);
}

std::string DiagnosticOrigin(std::string_view pretty) {
    // The name ends at the first '(' outside template brackets that is not part of
    // "operator()"; it starts after the last blank outside template brackets before that.
    int depth = 0;
    size_t end = std::string_view::npos;
    for (size_t i = 0; i < pretty.size(); ++i) {
        char c = pretty[i];
        if (c == '<')
            ++depth;
        else if (c == '>' && depth > 0)
            --depth;
        else if (c == '(' && depth == 0) {
            // In "X::operator()(int)", the "()" right after "operator" is skipped, so the name
            // ends at the following '('.
            if (i >= 8 && pretty.substr(i - 8, 8) == "operator" && pretty.substr(i, 2) == "()") {
                ++i;
                continue;
            }
            end = i;
            break;
        }
    }
    // When no '(' is found, end stays npos and the whole signature is taken as the name.
    std::string_view name = pretty.substr(0, end);
    depth = 0;
    size_t begin = 0;
    // For "void ns::Cls::Run", the last blank outside brackets follows "void", which leaves
    // "ns::Cls::Run".
    for (size_t i = 0; i < name.size(); ++i) {
        char c = name[i];
        if (c == '<')
            ++depth;
        else if (c == '>' && depth > 0)
            --depth;
        else if (c == ' ' && depth == 0)
            begin = i + 1;
    }
    std::string bare = WithoutTemplateArguments(name.substr(begin));
    // Keep the class and the operation: namespaces go.
    size_t last = bare.rfind("::");
    // Only the last two components stay, so "ns::Cls::Run" becomes "Cls::Run". A name with a
    // single "::" is kept whole, because the second rfind finds nothing before it.
    if (last != std::string::npos && last > 0) {
        size_t before = bare.rfind("::", last - 1);
        if (before != std::string::npos) bare.erase(0, before + 2);
    }
    // An anonymous namespace left in front, in either compiler's spelling, is stripped, so
    // "{anonymous}::Helper" becomes "Helper".
    for (std::string_view anonymous : {"{anonymous}::", "(anonymous namespace)::"}) {
        if (bare.compare(0, anonymous.size(), anonymous) == 0) bare.erase(0, anonymous.size());
    }
    return bare + "()";
}

void LogDiagnostic(LogLevel level, const char* prettyFunction, const char* format, ...) {
    if (!IsLogged(level)) return;
    std::string text = DiagnosticOrigin(prettyFunction);
    text += ' ';
    va_list args;
    va_start(args, format);
    AppendFormatted(text, format, args);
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
