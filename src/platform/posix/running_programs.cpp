#include "platform/running_programs.h"

#include <cctype>
#include <filesystem>
#include <system_error>

namespace platform {

bool IsProgramRunning(const std::string& path) {
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::path program = fs::canonical(path, error);
    if (error) return false;
    // Each process shows the file it runs as the link /proc/PID/exe; processes of other users
    // cannot be read and are skipped.
    for (fs::directory_iterator it("/proc", error), end; !error && it != end; it.increment(error)) {
        const std::string pid = it->path().filename().string();
        if (pid.empty() || !std::isdigit(static_cast<unsigned char>(pid[0]))) continue;
        std::error_code linkError;
        const fs::path running = fs::read_symlink(it->path() / "exe", linkError);
        if (!linkError && running == program) return true;
    }
    return false;
}

}  // namespace platform
