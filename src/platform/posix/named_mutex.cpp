#include "platform/named_mutex.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/clock.h"
#include "platform/log.h"
#include "platform/posix/name_hash.h"
#include "platform/text/encoding.h"

namespace platform {
namespace {

std::string LockDirectory() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    struct stat info {};
    if (runtime && *runtime && stat(runtime, &info) == 0 && S_ISDIR(info.st_mode)) return runtime;
    return "/tmp";
}

int OpenLockFile(const std::string& path) {
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) KLOG_ERROR("cannot open %s: %s", path.c_str(), std::strerror(errno));
    return fd;
}

int Flock(int fd, int operation) {
    int result;
    do {
        result = ::flock(fd, operation);
    } while (result != 0 && errno == EINTR);
    return result;
}

}  // namespace

NamedMutex::~NamedMutex() {
    Close();
}

std::string NamedMutex::LockPath(std::string_view name) {
    // /tmp is shared by every user: the user id in the name keeps their names apart.
    return LockDirectory() + "/" + posix_names::UserObjectName(name) + ".lock";
}

NamedMutex::OpenResult NamedMutex::Open(std::string_view name) {
    Close();
    const std::string presencePath = LockPath(name);
    const std::string ownerPath = presencePath.substr(0, presencePath.size() - 5) + ".own";
    m_PresenceFd = OpenLockFile(presencePath);
    m_OwnerFd = m_PresenceFd >= 0 ? OpenLockFile(ownerPath) : -1;
    if (m_OwnerFd < 0) {
        Close();
        return OpenResult::Failed;
    }
    // Alone with the name: the exclusive presence lock is free. The owner lock decides a
    // race with another opener while the presence lock is turned into a shared one.
    bool alone = Flock(m_PresenceFd, LOCK_EX | LOCK_NB) == 0;
    if (alone) m_Owned = Flock(m_OwnerFd, LOCK_EX | LOCK_NB) == 0;
    if (Flock(m_PresenceFd, LOCK_SH) != 0) {
        KLOG_ERROR("flock failed: %s", std::strerror(errno));
        Close();
        return OpenResult::Failed;
    }
    return m_Owned ? OpenResult::Created : OpenResult::AlreadyExisted;
}

bool NamedMutex::Lock(uint32_t milliseconds) {
    if (!IsOpen()) return false;
    if (m_Owned) return true;
    if (milliseconds == kInfinite) {
        // Another process holds it: that wait is in real time, whatever clock runs here.
        m_Owned = Flock(m_OwnerFd, LOCK_EX) == 0;
        return m_Owned;
    }
    const uint32_t start = GetClock().Now();
    for (;;) {
        if (Flock(m_OwnerFd, LOCK_EX | LOCK_NB) == 0) return m_Owned = true;
        if (errno != EWOULDBLOCK || GetClock().Now() - start >= milliseconds) return false;
        GetClock().Sleep(1);
    }
}

void NamedMutex::Unlock() {
    if (!m_Owned) return;
    Flock(m_OwnerFd, LOCK_UN);
    m_Owned = false;
}

std::string ProgramInstanceName(std::string_view sjisProgramPath) {
    std::string name(sjisProgramPath);
    for (size_t i = 0; i < name.size(); ++i) {
        if (IsSjisLeadByte(static_cast<unsigned char>(name[i]))) {
            ++i;  // the trail byte may be 0x5C without being a backslash
        } else if (name[i] == '\\') {
            name[i] = '/';
        }
    }
    return name;
}

void NamedMutex::Close() {
    Unlock();
    if (m_OwnerFd >= 0) ::close(m_OwnerFd);
    if (m_PresenceFd >= 0) ::close(m_PresenceFd);
    m_OwnerFd = m_PresenceFd = -1;
}

}  // namespace platform
