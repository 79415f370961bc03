/*
 * Finds the running program's path from /proc/self/exe. Failing that, it uses argv0 made absolute,
 * and when that also fails, argv0 as given.
 */
#include "platform/executable_path.h"

#include <filesystem>
#include <system_error>

namespace platform {

std::string ExecutablePath(const char* argv0) {
    std::error_code error;
    std::filesystem::path path = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error) return path.string();
    path = std::filesystem::weakly_canonical(argv0 ? argv0 : "", error);
    return error ? std::string(argv0 ? argv0 : "") : path.string();
}

}  // namespace platform
