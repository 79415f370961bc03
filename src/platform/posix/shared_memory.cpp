#include "platform/shared_memory.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/log.h"
#include "platform/posix/file_system_util.h"
#include "platform/posix/name_hash.h"
#include "platform/posix/own_object.h"
#include "platform/posix/view_watch.h"

namespace platform {
namespace {

using posix_files::RetryOnInterrupt;

// Opening can meet a block that its last user is just removing; it then starts over.
constexpr int kAttempts = 8;

int Flock(int fd, int operation) {
    return RetryOnInterrupt([&] { return ::flock(fd, operation); });
}

// True when the block was removed from the name space (its last user closed it).
bool IsRemoved(int fd) {
    struct stat info {};
    return ::fstat(fd, &info) != 0 || info.st_nlink == 0;
}

size_t BlockSize(int fd) {
    struct stat info {};
    return ::fstat(fd, &info) == 0 ? size_t(info.st_size) : 0;
}

// Another user can make a block under this user's name first (the names are in a folder
// everyone writes): only a block of this user's that nobody else can write is used.
bool IsTrusted(int fd, const std::string& object) {
    struct stat info {};
    const char* problem =
        ::fstat(fd, &info) != 0 ? std::strerror(errno) : posix_names::UntrustedReason(info);
    if (problem) KLOG_ERROR("%s: %s; refused", object.c_str(), problem);
    return !problem;
}

}  // namespace

SharedMemory::~SharedMemory() {
    Close();
}

std::string SharedMemory::ObjectName(std::string_view name) {
    return "/" + posix_names::UserObjectName(name);
}

bool SharedMemory::Create(std::string_view name, size_t size) {
    return _Open(name, Mode::Create, size);
}

bool SharedMemory::Open(std::string_view name) {
    return _Open(name, Mode::Open, 0);
}

bool SharedMemory::_Open(std::string_view name, Mode mode, size_t size) {
    Close();
    const std::string object = ObjectName(name);
    const int flags = O_RDWR | O_CLOEXEC | O_NOFOLLOW | (mode == Mode::Create ? O_CREAT : 0);
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        const int fd = ::shm_open(object.c_str(), flags, 0600);
        if (fd < 0) {
            if (errno != ENOENT) KLOG_ERROR("%s: %s", object.c_str(), std::strerror(errno));
            return false;
        }
        if (!IsTrusted(fd, object)) {
            ::close(fd);
            return false;
        }
        bool ok = true;
        if (Flock(fd, LOCK_EX | LOCK_NB) == 0) {
            // Nobody else has it open: it is new, or left behind by users that died.
            if (IsRemoved(fd)) {
                ::close(fd);
                continue;
            }
            if (mode == Mode::Open) {
                ::shm_unlink(object.c_str());
                ::close(fd);
                return false;
            }
            ok = ::ftruncate(fd, 0) == 0 && ::ftruncate(fd, off_t(size)) == 0;
        }
        // Joins the users (waits while a starting or a last user holds it alone).
        ok = ok && Flock(fd, LOCK_SH) == 0;
        if (ok && IsRemoved(fd)) {
            ::close(fd);
            continue;
        }
        if (ok && mode == Mode::Create && BlockSize(fd) < size)
            ok = ::ftruncate(fd, off_t(size)) == 0;
        if (!ok) {
            KLOG_ERROR("%s: %s", object.c_str(), std::strerror(errno));
            ::close(fd);
            return false;
        }
        m_Fd = fd;
        m_Object = object;
        m_Size = mode == Mode::Create ? size : BlockSize(fd);
        return true;
    }
    KLOG_ERROR("%s keeps disappearing while it is opened", object.c_str());
    return false;
}

void* SharedMemory::Map() {
    Unmap();
    if (m_Fd < 0 || m_Size == 0) return nullptr;
    // Only a block that still has its size is mapped: another process may have cut it.
    m_Cut = BlockSize(m_Fd) < m_Size;
    if (m_Cut) return nullptr;
    void* view = ::mmap(nullptr, m_Size, PROT_READ | PROT_WRITE, MAP_SHARED, m_Fd, 0);
    if (view == MAP_FAILED) {
        KLOG_ERROR("%s: %s", m_Object.c_str(), std::strerror(errno));
        return nullptr;
    }
    // It may still be cut while mapped: the watch keeps that from ending the program.
    m_Watch = posix_views::Watch(view, m_Size);
    if (m_Watch < 0) {
        KLOG_ERROR("%s: too many shared views at once", m_Object.c_str());
        ::munmap(view, m_Size);
        return nullptr;
    }
    m_View = view;
    return view;
}

bool SharedMemory::WasCut() const {
    return m_Cut || (m_View && posix_views::WasCut(m_Watch));
}

void SharedMemory::Unmap() {
    if (m_View) {
        m_Cut = posix_views::WasCut(m_Watch);
        posix_views::Unwatch(m_Watch);
        ::munmap(m_View, m_Size);
    }
    m_View = nullptr;
    m_Watch = -1;
}

void SharedMemory::Close() {
    Unmap();
    if (m_Fd < 0) return;
    // The last user takes the lock alone and removes the name.
    if (Flock(m_Fd, LOCK_EX | LOCK_NB) == 0 && !IsRemoved(m_Fd)) ::shm_unlink(m_Object.c_str());
    ::close(m_Fd);
    m_Fd = -1;
    m_Object.clear();
    m_Size = 0;
    m_Cut = false;
}

}  // namespace platform
