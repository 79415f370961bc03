// Host path helpers shared by the POSIX file-system sources.
#pragma once

#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>
#include <vector>

namespace platform::posix_files {

// Repeats a system call that a signal interrupted.
template <typename Call>
auto RetryOnInterrupt(Call call) {
    // The result has the call's own type; only a negative result with EINTR repeats, so any other
    // failure returns at once with errno intact.
    decltype(call()) result;
    do {
        result = call();
    } while (result < 0 && errno == EINTR);
    return result;
}

inline int64_t Nanoseconds(const struct timespec& t) {
    // Seconds are widened to 64 bits before scaling, so {2, 500} gives 2000000500.
    return int64_t(t.tv_sec) * 1000000000 + t.tv_nsec;
}

// Components of a host path, empty ones dropped.
inline std::vector<std::string> SplitHostPath(std::string_view path) {
    std::vector<std::string> parts;
    size_t start = 0;
    // The bound is <= so the text after the last slash is still taken; "/a//b" gives {"a", "b"},
    // and empty pieces are skipped.
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        if (end > start) parts.emplace_back(path.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

inline std::string JoinHost(const std::string& base, std::string_view name) {
    if (base.empty()) return std::string(name);
    // This avoids a doubled slash, so "/" joined with "x" gives "/x".
    if (base.back() == '/') return base + std::string(name);
    return base + "/" + std::string(name);
}

inline std::string CurrentDirectoryHost() {
    std::vector<char> buffer(4096);
    // ERANGE means the buffer was too short, so it doubles and tries again; any other failure
    // falls back to ".".
    while (getcwd(buffer.data(), buffer.size()) == nullptr) {
        if (errno != ERANGE) return ".";
        buffer.resize(buffer.size() * 2);
    }
    return buffer.data();
}

}  // namespace platform::posix_files
