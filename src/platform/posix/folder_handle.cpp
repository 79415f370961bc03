/*
 * Implements FolderHandle, which owns one open folder descriptor in m_Fd, with -1 meaning closed.
 * Open opens a host path directly. OpenBelow walks down from another handle one name at a time
 * with openat and O_NOFOLLOW, so no step passes through a symbolic link, and it can create each
 * folder on the way. Open closes the old descriptor before it tries, while OpenBelow keeps it when
 * the walk fails. Moves hand the descriptor over and leave the source at -1.
 */
#include "platform/folder_handle.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "platform/posix/file_system_util.h"

namespace platform {
namespace {

using posix_files::RetryOnInterrupt;

constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;

bool IsPlainName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos;
}

// One step down: the folder `name` inside `parent`, never through a link. -1 with errno.
int OpenChild(int parent, const std::string& name, bool create) {
    if (!IsPlainName(name)) {
        errno = EINVAL;
        return -1;
    }
    // EEXIST is accepted, so an existing folder is just opened; the mode is still narrowed by the
    // umask.
    if (create && ::mkdirat(parent, name.c_str(), 0777) != 0 && errno != EEXIST) return -1;
    const int fd =
        RetryOnInterrupt([&] { return ::openat(parent, name.c_str(), kFolderFlags | O_NOFOLLOW); });
    // Other errors, such as ENOENT, are returned as openat set them.
    if (fd >= 0 || (errno != ENOTDIR && errno != ELOOP)) return fd;
    // Both a link and a file answer ENOTDIR here; say which it was.
    struct stat info {};
    const bool link =
        ::fstatat(parent, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(info.st_mode);
    errno = link ? ELOOP : ENOTDIR;
    return -1;
}

}  // namespace

FolderHandle::FolderHandle(FolderHandle&& other) noexcept : m_Fd(std::exchange(other.m_Fd, -1)) {}

FolderHandle& FolderHandle::operator=(FolderHandle&& other) noexcept {
    if (this != &other) {
        Close();
        m_Fd = std::exchange(other.m_Fd, -1);
    }
    return *this;
}

bool FolderHandle::Open(const std::string& hostPath) {
    Close();
    m_Fd = RetryOnInterrupt([&] { return ::open(hostPath.c_str(), kFolderFlags); });
    return m_Fd >= 0;
}

bool FolderHandle::OpenBelow(const FolderHandle& base, const std::vector<std::string>& names,
                             bool create, size_t* reached) {
    // The walk starts from a duplicate, so base stays open and each step can close its parent.
    int fd = RetryOnInterrupt([&] { return ::fcntl(base.m_Fd, F_DUPFD_CLOEXEC, 0); });
    size_t opened = 0;
    for (; fd >= 0 && opened < names.size(); ++opened) {
        const int child = OpenChild(fd, names[opened], create);
        // errno is saved across close so that the child's failure reason survives.
        const int error = errno;
        ::close(fd);
        errno = error;
        fd = child;
        if (fd < 0) break;
    }
    if (fd < 0) {
        const int error = errno;
        // This is the index of the failing name, so names {a, b, c} failing at b give 1; a failed
        // duplicate gives 0.
        if (reached) *reached = opened;
        errno = error;
        return false;
    }
    // The old folder is closed only once the new one is open.
    Close();
    m_Fd = fd;
    return true;
}

void FolderHandle::Close() {
    if (m_Fd >= 0) ::close(m_Fd);
    m_Fd = -1;
}

bool FolderHandle::Sync() const {
    return ::fsync(m_Fd) == 0;
}

}  // namespace platform
