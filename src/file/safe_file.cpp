#include "file/safe_file.h"

#include "file/path.h"
#include "platform/file_system.h"
#include "platform/log.h"

namespace {
constexpr int kMaxBadCopies = 100;
}

bool WriteFileSafely(const std::string& name, const void* data, size_t size) {
    return platform::ReplaceFile(platform::ResolvePath(GetFullPath(name)), data, size);
}

bool KeepDamagedFile(const std::string& name) {
    std::string host = platform::ResolvePath(GetFullPath(name));
    for (int n = 0; n < kMaxBadCopies; ++n) {
        std::string kept = host + ".bad";
        if (n) kept.append(".").append(std::to_string(n));
        if (platform::PathExists(kept)) continue;
        if (platform::RenameFile(host, kept)) {
            KLOG_WARN("damaged file kept as %s", kept.c_str());
            return true;
        }
        break;
    }
    KLOG_ERROR("cannot keep the damaged file %s", host.c_str());
    return false;
}
