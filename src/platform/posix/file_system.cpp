// Files and directories of the host, on POSIX calls.
#include "platform/file_system.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string_view>

#include "platform/log.h"
#include "platform/posix/file_system_util.h"

namespace platform {
namespace {

using namespace posix_files;

// A file of the save folder is opened only under its own name, never through a link.
int PlayerFileFlags(const std::string& hostPath) {
    // Only the last name is guarded: O_NOFOLLOW makes open fail with ELOOP when the final
    // component is a symbolic link, while links among the folders above it are still followed.
    // Paths outside the save folder get no extra flag and follow links as usual.
    return IsInSaveFolder(hostPath) ? O_NOFOLLOW : 0;
}

void NoteRefusedLink(const std::string& hostPath) {
    if (IsInSaveFolder(hostPath))
        KLOG_WARN("%s is a symbolic link; the save folder's files are used only as regular files",
                  hostPath.c_str());
}

}  // namespace

// ---- FileHandle ----

FileHandle::FileHandle(FileHandle&& other) noexcept : m_Fd(other.m_Fd) {
    // The source is left at -1, so a later Close on it does nothing and cannot close the
    // descriptor that now belongs to this handle.
    other.m_Fd = -1;
}

FileHandle& FileHandle::operator=(FileHandle&& other) noexcept {
    // Without this check, a self-move would close the descriptor and then copy back the -1 that
    // Close left behind, losing the file.
    if (this != &other) {
        Close();
        m_Fd = other.m_Fd;
        other.m_Fd = -1;
    }
    return *this;
}

bool FileHandle::OpenRead(const std::string& hostPath) {
    Close();
    // Non-blocking, so that a FIFO or a device in place of a file cannot stall the open;
    // only a regular file is kept, and it then reads as usual.
    const int flags = O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY | PlayerFileFlags(hostPath);
    m_Fd = RetryOnInterrupt([&] { return ::open(hostPath.c_str(), flags); });
    if (m_Fd < 0) {
        // With O_NOFOLLOW in the flags, ELOOP means the final name is a link; it is logged only
        // for save-folder paths.
        if (errno == ELOOP) NoteRefusedLink(hostPath);
        return false;
    }
    struct stat st;
    if (fstat(m_Fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        const bool directory = S_ISDIR(st.st_mode);
        Close();
        // A directory fails quietly with EISDIR. A FIFO, device or socket is logged and reported
        // as EINVAL.
        if (!directory) KLOG_WARN("%s is not a regular file; not read", hostPath.c_str());
        errno = directory ? EISDIR : EINVAL;
        return false;
    }
    // O_NONBLOCK was only needed to keep the open itself from waiting. Clearing it makes later
    // reads on the regular file behave normally.
    fcntl(m_Fd, F_SETFL, fcntl(m_Fd, F_GETFL) & ~O_NONBLOCK);
    posix_fadvise(m_Fd, 0, 0, POSIX_FADV_SEQUENTIAL);
    return true;
}

bool FileHandle::OpenWrite(const std::string& hostPath, bool truncate, bool syncWrites) {
    Close();
    // With O_DSYNC, each write returns only once its data has reached storage. The 0666 mode
    // applies only when the file is created, and the umask narrows it further.
    int flags = O_RDWR | O_CREAT | O_CLOEXEC | (truncate ? O_TRUNC : 0) |
                (syncWrites ? O_DSYNC : 0) | PlayerFileFlags(hostPath);
    m_Fd = RetryOnInterrupt([&] { return ::open(hostPath.c_str(), flags, 0666); });
    if (m_Fd < 0) {
        if (errno == ELOOP) NoteRefusedLink(hostPath);
        return false;
    }
    // Without truncation, the position moves to the end so that writes append. A failed seek
    // closes the handle, so no half-prepared descriptor is left open.
    if (!truncate && lseek(m_Fd, 0, SEEK_END) < 0) {
        Close();
        return false;
    }
    return true;
}

bool FileHandle::CreateExclusive(const std::string& hostPath) {
    Close();
    m_Fd = RetryOnInterrupt([&] {
        // O_EXCL with O_CREAT fails with EEXIST for any existing name, including a symbolic link.
        // CreateTemporary depends on that errno to spot a leftover.
        return ::open(hostPath.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    });
    return m_Fd >= 0;
}

void FileHandle::Close() {
    if (m_Fd >= 0) ::close(m_Fd);
    m_Fd = -1;
}

int64_t FileHandle::Read(void* buffer, size_t size) {
    if (m_Fd < 0) return -1;
    return RetryOnInterrupt([&] { return ::read(m_Fd, buffer, size); });
}

int64_t FileHandle::Write(const void* buffer, size_t size) {
    if (m_Fd < 0) return -1;
    return RetryOnInterrupt([&] { return ::write(m_Fd, buffer, size); });
}

int64_t FileHandle::Seek(int64_t offset, int origin) {
    if (m_Fd < 0) return -1;
    // Origins 0, 1 and 2 map to SEEK_SET, SEEK_CUR and SEEK_END; any other value is rejected
    // before the table is indexed.
    static const int whence[] = {SEEK_SET, SEEK_CUR, SEEK_END};
    if (origin < 0 || origin > 2) return -1;
    return lseek(m_Fd, off_t(offset), whence[origin]);
}

int64_t FileHandle::Tell() {
    return Seek(0, 1);
}

int64_t FileHandle::Size() {
    struct stat st;
    if (m_Fd < 0 || fstat(m_Fd, &st) != 0) return -1;
    return st.st_size;
}

bool FileHandle::Flush() {
    return m_Fd >= 0 && fsync(m_Fd) == 0;
}

bool FileHandle::GetIdentity(Identity& out) {
    struct stat st;
    if (m_Fd < 0 || fstat(m_Fd, &st) != 0) return false;
    // Times become whole nanoseconds, so 2 s plus 500 ns gives 2000000500.
    auto ns = [](const timespec& t) { return int64_t(t.tv_sec) * 1000000000 + t.tv_nsec; };
    out = Identity{uint64_t(st.st_dev), uint64_t(st.st_ino), uint64_t(st.st_size), ns(st.st_mtim),
                   ns(st.st_ctim)};
    return true;
}

// ---- files and directories ----

bool PathExists(const std::string& hostPath) {
    struct stat st;
    // stat follows links, so a link whose target is missing counts as absent.
    return stat(hostPath.c_str(), &st) == 0;
}

bool IsDirectory(const std::string& hostPath) {
    struct stat st;
    return stat(hostPath.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool MakeDirectory(const std::string& hostPath) {
    return mkdir(hostPath.c_str(), 0777) == 0;
}

bool MakeDirectories(const std::string& hostPath) {
    std::vector<std::string> parts = SplitHostPath(hostPath);
    // Only the result of the last mkdir is returned. For "/a/b" with /a already present, mkdir /a
    // fails harmlessly and /a/b succeeds, giving true. If /a/b already exists the result is false,
    // and an empty path also gives false.
    std::string path = (!hostPath.empty() && hostPath[0] == '/') ? "/" : "";
    bool made = false;
    for (const std::string& part : parts) {
        path = JoinHost(path, part);
        made = MakeDirectory(path);
    }
    return made;
}

bool CopyFileBytes(const std::string& from, const std::string& to) {
    std::vector<uint8_t> bytes;
    // The whole source is held in memory, then written through ReplaceFile, so the destination is
    // swapped in whole rather than rewritten in place.
    return ReadWholeFile(from, bytes) && ReplaceFile(to, bytes.data(), bytes.size());
}

bool DeleteFile(const std::string& hostPath) {
    return unlink(hostPath.c_str()) == 0;
}

bool RenameFile(const std::string& from, const std::string& to) {
    return rename(from.c_str(), to.c_str()) == 0;
}

bool ListDirectory(const std::string& hostPath, std::vector<DirectoryEntry>& out) {
    out.clear();
    DIR* dir = opendir(hostPath.c_str());
    if (!dir) return false;
    while (struct dirent* entry = readdir(dir)) {
        std::string name = entry->d_name;
        if (name == "." || name == "..") continue;
        bool isDir = entry->d_type == DT_DIR;
        // DT_UNKNOWN appears when the file system does not fill d_type. Those entries, and links,
        // are checked with stat, so a link to a directory is listed as a directory.
        if (entry->d_type == DT_UNKNOWN || entry->d_type == DT_LNK)
            isDir = IsDirectory(JoinHost(hostPath, name));
        out.push_back({std::move(name), isDir});
    }
    closedir(dir);
    // Byte order keeps listings stable. DirectoryCache relies on it so that the first of several
    // names differing only in case wins.
    std::sort(out.begin(), out.end(),
              [](const DirectoryEntry& a, const DirectoryEntry& b) { return a.name < b.name; });
    return true;
}

bool ReadWholeFile(const std::string& hostPath, std::vector<uint8_t>& out, size_t maxSize) {
    out.clear();
    FileHandle file;
    if (!file.OpenRead(hostPath)) return false;
    int64_t size = file.Size();
    if (size < 0) return false;
    // The size is checked before the buffer is allocated, so an oversized file costs no memory.
    if (uint64_t(size) > maxSize) {
        errno = EFBIG;
        return false;
    }
    out.resize(size_t(size));
    size_t done = 0;
    while (done < out.size()) {
        int64_t got = file.Read(out.data() + done, out.size() - done);
        if (got <= 0) {
            if (got == 0) errno = EIO;  // the file shrank while it was read
            out.clear();
            return false;
        }
        done += size_t(got);
    }
    return true;
}

std::string TemporaryNameFor(const std::string& hostPath) {
    const size_t slash = hostPath.rfind('/');
    const size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    constexpr size_t kMaxName = NAME_MAX;
    // Where NAME_MAX is 255, a 251-byte name becomes 255 bytes with ".tmp". A 252-byte name is
    // instead replaced by "." plus a hash plus ".tmp", which keeps the folder and the suffix that
    // RemoveStrayTemporaries looks for.
    if (hostPath.size() - nameStart + 4 <= kMaxName) return hostPath + ".tmp";
    char hashed[32];
    std::snprintf(hashed, sizeof hashed, ".%016zx.tmp",
                  std::hash<std::string_view>{}(std::string_view(hostPath).substr(nameStart)));
    return hostPath.substr(0, nameStart) + hashed;
}

namespace {

// Creates the temporary file afresh: never through a link or into a file that exists. A
// leftover of the same name (a run that was killed, or anything planted there) is removed
// first; the removal takes the name itself, never what a link points to.
bool CreateTemporary(const std::string& temp, FileHandle& file) {
    // There are two attempts. A failure other than EEXIST ends at once. On EEXIST the leftover is
    // unlinked and creation is retried once; if the name reappears in between, the call fails.
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (file.CreateExclusive(temp)) return true;
        if (errno != EEXIST) return false;
        if (::unlink(temp.c_str()) != 0) return false;
    }
    return false;
}

}  // namespace

size_t RemoveStrayTemporaries(const std::string& hostFolder) {
    std::vector<DirectoryEntry> entries;
    if (!ListDirectory(hostFolder, entries)) return 0;
    size_t removed = 0;
    for (const DirectoryEntry& entry : entries) {
        const std::string path = JoinHost(hostFolder, entry.name);
        struct stat st;
        // lstat is used rather than ListDirectory's link-following isDir. A link to a folder is
        // therefore not descended into, and a link ending in ".tmp" is removed itself, not its
        // target.
        if (lstat(path.c_str(), &st) != 0) continue;
        if (S_ISDIR(st.st_mode)) {
            removed += RemoveStrayTemporaries(path);
        } else if (entry.name.size() > 4 &&
                   entry.name.compare(entry.name.size() - 4, 4, ".tmp") == 0 &&
                   ::unlink(path.c_str()) == 0) {
            KLOG_INFO("removed %s, left by a run that did not finish writing it", path.c_str());
            ++removed;
        }
    }
    return removed;
}

bool ReplaceFile(const std::string& hostPath, const void* data, size_t size, bool sync) {
    struct stat st;
    // A link is refused before any temporary file is made. Otherwise the rename would quietly
    // replace the link itself with a regular file.
    if (IsInSaveFolder(hostPath) && lstat(hostPath.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
        NoteRefusedLink(hostPath);
        errno = ELOOP;
        return false;
    }
    const std::string temp = TemporaryNameFor(hostPath);
    FileHandle file;
    if (!CreateTemporary(temp, file)) {
        // errno is saved because the logging call may change it.
        const int error = errno;
        KLOG_ERROR("cannot create %s: %s", temp.c_str(), std::strerror(error));
        errno = error;
        return false;
    }
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    size_t done = 0;
    bool ok = true;
    while (ok && done < size) {
        int64_t wrote = file.Write(bytes + done, size - done);
        // A write of 0 bytes counts as failure, so the loop cannot spin forever on a write that
        // makes no progress.
        ok = wrote > 0;
        if (ok) done += size_t(wrote);
    }
    ok = ok && (!sync || file.Flush());
    // errno is captured before Close, which can overwrite it.
    int error = errno;
    file.Close();
    // The temporary file lives in the same folder, so rename replaces the file in one step:
    // readers see either the old contents or the new ones, never a mix.
    if (ok && RenameFile(temp, hostPath)) {
        // Make the rename itself durable.
        size_t slash = hostPath.rfind('/');
        std::string folder = slash == std::string::npos ? "." : hostPath.substr(0, slash + 1);
        // The folder is synced only when sync was requested. Failing to open or sync it is
        // ignored, and the call still reports success.
        int dirFd = sync ? ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC) : -1;
        if (dirFd >= 0) {
            fsync(dirFd);
            ::close(dirFd);
        }
        return true;
    }
    // When the data was written successfully, the failure came from the rename, so that errno is
    // reported; otherwise the earlier write or flush error is kept.
    if (ok) error = errno;
    KLOG_ERROR("cannot write %s: %s", hostPath.c_str(), std::strerror(error));
    unlink(temp.c_str());
    errno = error;
    return false;
}

}  // namespace platform
