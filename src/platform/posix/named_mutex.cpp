#include "platform/named_mutex.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/clock.h"
#include "platform/log.h"
#include "platform/posix/file_system_util.h"
#include "platform/posix/lock_folder.h"
#include "platform/posix/name_hash.h"
#include "platform/posix/own_object.h"
#include "platform/text/encoding.h"

namespace platform {
namespace {

using posix_files::RetryOnInterrupt;

// An opener starts over when the last holder removed the files it had just opened. Each new
// attempt means that another holder came and went meanwhile; the bound only stops a name
// that is taken and left without pause for a long time.
constexpr int kAttempts = 100;

// Opens (making it) one lock file; one that is not this user's alone is refused. -1 on
// failure (logged).
int OpenLockFile(const std::string& path) {
    const int fd = RetryOnInterrupt(
        [&] { return ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600); });
    if (fd < 0) {
        KLOG_ERROR("cannot open %s: %s", path.c_str(), std::strerror(errno));
        return -1;
    }
    struct stat info {};
    const char* problem =
        ::fstat(fd, &info) != 0 ? std::strerror(errno) : posix_names::UntrustedReason(info);
    if (problem) {
        KLOG_ERROR("%s: %s; refused", path.c_str(), problem);
        ::close(fd);
        return -1;
    }
    return fd;
}

int Flock(int fd, int operation) {
    return RetryOnInterrupt([&] { return ::flock(fd, operation); });
}

// True while the open file is the one the path names (the last holder leaving removes it).
bool IsNamedBy(int fd, const std::string& path) {
    struct stat opened {};
    struct stat named {};
    return ::fstat(fd, &opened) == 0 && opened.st_nlink > 0 && ::lstat(path.c_str(), &named) == 0 &&
           opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
}

std::string OwnerPath(const std::string& presencePath) {
    return presencePath.substr(0, presencePath.size() - 5) + ".own";
}

}  // namespace

NamedMutex::~NamedMutex() {
    Close();
}

std::string NamedMutex::LockPath(std::string_view name) {
    const std::string folder = posix_names::LockFolder();
    return folder.empty() ? folder : folder + "/" + posix_names::UserObjectName(name) + ".lock";
}

NamedMutex::OpenResult NamedMutex::Open(std::string_view name) {
    Close();
    const std::string presencePath = LockPath(name);
    if (presencePath.empty()) return OpenResult::Failed;  // the folder's problem is logged
    m_PresencePath = presencePath;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        m_PresenceFd = OpenLockFile(presencePath);
        if (m_PresenceFd < 0) return OpenResult::Failed;
        // Alone with the name: the exclusive presence lock is free. Otherwise the shared lock
        // joins the holders; it waits while the last holder leaving removes the files.
        const bool alone = Flock(m_PresenceFd, LOCK_EX | LOCK_NB) == 0;
        if (!alone && Flock(m_PresenceFd, LOCK_SH) != 0) break;
        if (!IsNamedBy(m_PresenceFd, presencePath)) {
            _CloseFiles();  // removed meanwhile: the name is opened afresh
            continue;
        }
        // No holder can remove the files now. The owner lock decides a race with another
        // opener while the presence lock is turned into a shared one.
        m_OwnerFd = OpenLockFile(OwnerPath(presencePath));
        if (m_OwnerFd < 0) {
            _CloseFiles();
            return OpenResult::Failed;
        }
        if (alone) m_Owned = Flock(m_OwnerFd, LOCK_EX | LOCK_NB) == 0;
        if (alone && Flock(m_PresenceFd, LOCK_SH) != 0) break;
        return m_Owned ? OpenResult::Created : OpenResult::AlreadyExisted;
    }
    KLOG_ERROR("%s: %s", presencePath.c_str(),
               m_PresenceFd >= 0 ? std::strerror(errno) : "removed each time it was opened");
    _CloseFiles();
    return OpenResult::Failed;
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
    // The last holder takes the presence lock alone and removes the files, the owner file
    // first: an opener that finds no presence file then makes a new owner file as well.
    if (m_OwnerFd >= 0 && Flock(m_PresenceFd, LOCK_EX | LOCK_NB) == 0) {
        const std::string ownerPath = OwnerPath(m_PresencePath);
        if (IsNamedBy(m_PresenceFd, m_PresencePath) && IsNamedBy(m_OwnerFd, ownerPath)) {
            ::unlink(ownerPath.c_str());
            ::unlink(m_PresencePath.c_str());
        }
    }
    _CloseFiles();
}

void NamedMutex::_CloseFiles() {
    m_Owned = false;
    if (m_OwnerFd >= 0) ::close(m_OwnerFd);
    if (m_PresenceFd >= 0) ::close(m_PresenceFd);
    m_OwnerFd = m_PresenceFd = -1;
}

}  // namespace platform
