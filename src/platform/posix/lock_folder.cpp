#include "platform/posix/lock_folder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "platform/log.h"
#include "platform/posix/own_object.h"

namespace platform::posix_names {
namespace {

// Why a folder may not hold locks; null when it may. followLink: the folder is named by the
// user's own setting, not by a name in a folder that others share.
const char* FolderProblem(const std::string& path, bool followLink) {
    struct stat info {};
    const int result = followLink ? ::stat(path.c_str(), &info) : ::lstat(path.c_str(), &info);
    return result != 0 ? std::strerror(errno) : UntrustedReason(info, true);
}

// Each problem is logged once: every named mutex opened asks for the folder again.
bool IsNewProblem(const std::string& problem) {
    static std::mutex lock;
    static std::string last;
    std::lock_guard<std::mutex> guard(lock);
    if (problem == last) return false;
    last = problem;
    return true;
}

}  // namespace

std::string LockFolder() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && runtime[0] == '/') {
        const char* problem = FolderProblem(runtime, true);
        if (!problem) return runtime;
        if (IsNewProblem(std::string(runtime) + problem))
            KLOG_WARN("XDG_RUNTIME_DIR %s: %s; locks go to a private folder instead", runtime,
                      problem);
    }
    const char* temporary = std::getenv("TMPDIR");
    const std::string folder = std::string(temporary && temporary[0] == '/' ? temporary : "/tmp") +
                               "/korvane-" + std::to_string(::getuid());
    const char* problem = ::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST
                              ? std::strerror(errno)
                              : FolderProblem(folder, false);
    if (!problem) return folder;
    if (IsNewProblem(folder + problem))
        KLOG_ERROR("%s: %s; no lock file can be kept there", folder.c_str(), problem);
    return {};
}

}  // namespace platform::posix_names
