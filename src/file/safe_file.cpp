#include "file/safe_file.h"

#include <cerrno>
#include <cstring>

#include "file/path.h"
#include "platform/file_system.h"
#include "platform/log.h"
#include "platform/text/encoding.h"

namespace {
constexpr int kMaxBadCopies = 100;

std::string HostName(const std::string& name) {
    return platform::ResolvePath(GetFullPath(name));
}
}  // namespace

bool WriteFileSafely(const std::string& name, const void* data, size_t size) {
    return platform::ReplaceFile(HostName(name), data, size);
}

bool KeepDamagedFile(const std::string& name) {
    std::string host = HostName(name);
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

void RemoveStraySaveTemporaries() {
    platform::RemoveStrayTemporaries(platform::GetSaveFolder());
}

void CPlayerFileGuard::SetName(const std::string& name) {
    m_Name = name;
    m_Protected = false;
}

CPlayerFileGuard::EReadResult CPlayerFileGuard::_Read(std::vector<uint8_t>& bytes, size_t maxSize) {
    bytes.clear();
    if (m_Name.empty()) return EReadResult::kMissing;
    const std::string host = HostName(m_Name);
    if (platform::ReadWholeFile(host, bytes, maxSize)) return EReadResult::kRead;
    const int error = errno;
    if (error == ENOENT || error == ENOTDIR) return EReadResult::kMissing;
    if (error == EFBIG) {
        KLOG_WARN("%s is larger than the %zu bytes it can need", host.c_str(), maxSize);
        return EReadResult::kDamaged;
    }
    // Not damaged, only out of reach (rights, a FIFO, a read error): the player's data may
    // well be whole, so nothing may replace it in this run.
    KLOG_ERROR("cannot read %s (%s); it is kept as it is and not written in this run", host.c_str(),
               std::strerror(error));
    m_Protected = true;
    return EReadResult::kKept;
}

bool CPlayerFileGuard::Load(size_t maxSize, const Parser& parse, bool* damaged) {
    if (damaged) *damaged = false;
    std::vector<uint8_t> bytes;
    switch (_Read(bytes, maxSize)) {
        case EReadResult::kMissing:
        case EReadResult::kKept:
            return false;
        case EReadResult::kRead: {
            std::string why;
            if (parse(bytes, why)) return true;
            KLOG_WARN("%s: %s", why.c_str(), platform::SjisToUtf8(m_Name).c_str());
            break;
        }
        case EReadResult::kDamaged:
            break;
    }
    if (damaged) *damaged = true;
    _SetAside();
    return false;
}

bool CPlayerFileGuard::_SetAside() {
    if (KeepDamagedFile(m_Name)) return true;
    KLOG_ERROR("%s stays as it is and is not written in this run",
               platform::SjisToUtf8(m_Name).c_str());
    m_Protected = true;
    return false;
}

bool CPlayerFileGuard::Write(const void* data, size_t size) const {
    if (m_Name.empty()) return false;
    if (m_Protected) {
        KLOG_WARN("%s is protected in this run; not written", platform::SjisToUtf8(m_Name).c_str());
        return false;
    }
    const std::string dir = SplitDirName(GetFullPath(m_Name)).first;
    if (!dir.empty()) MakeDirectories(dir);
    if (WriteFileSafely(m_Name, data, size)) return true;
    KLOG_ERROR("cannot write %s", platform::SjisToUtf8(m_Name).c_str());
    return false;
}
