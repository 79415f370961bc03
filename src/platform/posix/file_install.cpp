#include "platform/file_install.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/folder_handle.h"
#include "platform/native_executable.h"
#include "platform/posix/file_system_util.h"

namespace platform {
namespace {

using posix_files::RetryOnInterrupt;

constexpr size_t kChunk = 1 << 20;
// A program created where none was.
constexpr mode_t kNewProgramMode = 0755;

// An open descriptor, closed on every way out.
class CFd {
public:
    explicit CFd(int fd = -1) : m_Fd(fd) {}
    ~CFd() {
        if (m_Fd >= 0) ::close(m_Fd);
    }
    CFd(const CFd&) = delete;
    CFd& operator=(const CFd&) = delete;
    int Get() const { return m_Fd; }
    bool IsOpen() const { return m_Fd >= 0; }
    void Reset(int fd) {
        if (m_Fd >= 0) ::close(m_Fd);
        m_Fd = fd;
    }
    // Closes now; false when the system reports a late write error.
    bool Close() {
        const int fd = m_Fd;
        m_Fd = -1;
        return ::close(fd) == 0;
    }

private:
    int m_Fd;
};

std::string SystemError() {
    return std::strerror(errno);
}

std::string LinkAwareError() {
    return errno == ELOOP ? "a symbolic link; not followed" : SystemError();
}

InstallOutcome Failure(InstallResult result, const std::string& file, std::string reason) {
    return InstallOutcome{result, file, std::move(reason)};
}

// A regular file `name` in the folder, never through a link, never waiting on a FIFO or a
// device. -1 with errno (ELOOP for a link, EINVAL for anything but a regular file).
int OpenRegularIn(const FolderHandle& folder, const std::string& name) {
    const int fd = RetryOnInterrupt([&] {
        return ::openat(folder.Descriptor(), name.c_str(),
                        O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    });
    if (fd < 0) return -1;
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        const bool folder = S_ISDIR(info.st_mode);
        ::close(fd);
        errno = folder ? EISDIR : EINVAL;
        return -1;
    }
    return fd;
}

// A fresh file in the folder (any leftover of that name is removed first), never through a
// symbolic link.
int CreateFresh(const FolderHandle& folder, const std::string& name) {
    ::unlinkat(folder.Descriptor(), name.c_str(), 0);
    return RetryOnInterrupt([&] {
        return ::openat(folder.Descriptor(), name.c_str(),
                        O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    });
}

enum class CopyError { None, Read, Write };

// Copies `size` bytes from the start of `from`; a file that ends early is a read error.
CopyError CopyBytes(int from, int to, off_t size) {
    std::vector<char> buffer(kChunk);
    off_t done = 0;
    while (done < size) {
        const ssize_t got =
            RetryOnInterrupt([&] { return ::pread(from, buffer.data(), buffer.size(), done); });
        if (got < 0) return CopyError::Read;
        if (got == 0) {
            errno = EIO;
            return CopyError::Read;
        }
        for (ssize_t written = 0; written < got;) {
            const ssize_t put = RetryOnInterrupt(
                [&] { return ::write(to, buffer.data() + written, size_t(got - written)); });
            if (put <= 0) return CopyError::Write;
            written += put;
        }
        done += got;
    }
    return CopyError::None;
}

// Opens the replacement and checks it; false with the failure filled in.
bool OpenSource(const std::string& source, CFd& in, struct stat& info, InstallOutcome& failure) {
    const auto refuse = [&](std::string reason) {
        failure = Failure(InstallResult::SourceRefused, source, std::move(reason));
        return false;
    };
    std::vector<std::string> names = posix_files::SplitHostPath(source);
    if (names.empty()) return refuse(std::strerror(ENOENT));
    const std::string file = names.back();
    names.pop_back();
    FolderHandle start, folder;
    if (!start.Open(source[0] == '/' ? "/" : ".") || !folder.OpenBelow(start, names, false))
        return refuse(errno == ELOOP ? "a folder on its way is a symbolic link; not followed"
                                     : SystemError());
    in.Reset(OpenRegularIn(folder, file));
    if (!in.IsOpen()) return refuse(errno == EINVAL ? "not a regular file" : LinkAwareError());
    if (::fstat(in.Get(), &info) != 0) return refuse(SystemError());
    uint8_t head[kExecutableHeadSize];
    const ssize_t got = RetryOnInterrupt([&] { return ::pread(in.Get(), head, sizeof head, 0); });
    if (got < 0) return refuse(SystemError());
    if (got == 0 || info.st_size == 0) return refuse("the file is empty");
    std::string why;
    if (!IsNativeExecutable(head, size_t(got), &why)) return refuse(why);
    return true;
}

// The old file stays reachable as `backup`: a second link where the file system allows,
// else a copy. Nothing to keep when there is no old file.
bool KeepBackup(const FolderHandle& folder, const std::string& target, const std::string& backup,
                std::string& reason) {
    const int dir = folder.Descriptor();
    ::unlinkat(dir, backup.c_str(), 0);
    if (::linkat(dir, target.c_str(), dir, backup.c_str(), 0) == 0 || errno == ENOENT) return true;
    CFd in(OpenRegularIn(folder, target));
    struct stat info {};
    if (!in.IsOpen() || ::fstat(in.Get(), &info) != 0) {
        reason = SystemError();
        return false;
    }
    CFd out(CreateFresh(folder, backup));
    const bool ok =
        out.IsOpen() && CopyBytes(in.Get(), out.Get(), info.st_size) == CopyError::None &&
        ::fchmod(out.Get(), info.st_mode & 0777) == 0 && ::fsync(out.Get()) == 0 && out.Close();
    if (!ok) {
        reason = SystemError();
        ::unlinkat(dir, backup.c_str(), 0);
    }
    return ok;
}

}  // namespace

InstallOutcome InstallProgram(const std::string& source, const std::string& folderPath,
                              const std::string& name) {
    // The replacement is checked before anything in the installation changes.
    CFd in;
    struct stat sourceInfo {};
    InstallOutcome failure;
    if (!OpenSource(source, in, sourceInfo, failure)) return failure;

    const std::string program = posix_files::JoinHost(folderPath, name);
    FolderHandle folder;
    if (!folder.Open(folderPath))
        return Failure(InstallResult::TargetFailed, folderPath, SystemError());
    const int dir = folder.Descriptor();
    // The new file takes the installed one's permissions: executable stays executable,
    // read-only stays read-only.
    mode_t mode = kNewProgramMode;
    struct stat targetInfo {};
    if (::fstatat(dir, name.c_str(), &targetInfo, AT_SYMLINK_NOFOLLOW) == 0) {
        if (S_ISLNK(targetInfo.st_mode))
            return Failure(InstallResult::TargetFailed, program,
                           "a symbolic link, not the program itself; not replaced");
        if (!S_ISREG(targetInfo.st_mode))
            return Failure(InstallResult::TargetFailed, program,
                           "not a regular file; not replaced");
        mode = targetInfo.st_mode & 0777;
    } else if (errno != ENOENT) {
        return Failure(InstallResult::TargetFailed, program, SystemError());
    }

    const std::string temp = name + ".new";
    const std::string backup = name + ".old";
    const auto removeTemp = [&] { ::unlinkat(dir, temp.c_str(), 0); };
    CFd out(CreateFresh(folder, temp));
    if (!out.IsOpen()) return Failure(InstallResult::TargetFailed, program + ".new", SystemError());
    const CopyError copied = CopyBytes(in.Get(), out.Get(), sourceInfo.st_size);
    if (copied != CopyError::None) {
        const std::string reason = SystemError();
        removeTemp();
        return copied == CopyError::Read
                   ? Failure(InstallResult::SourceRefused, source, reason)
                   : Failure(InstallResult::TargetFailed, program + ".new", reason);
    }
    if (::fchmod(out.Get(), mode) != 0 || ::fsync(out.Get()) != 0 || !out.Close()) {
        const std::string reason = SystemError();
        removeTemp();
        return Failure(InstallResult::TargetFailed, program + ".new", reason);
    }

    std::string reason;
    if (!KeepBackup(folder, name, backup, reason)) {
        removeTemp();
        return Failure(InstallResult::TargetFailed, program + ".old", reason);
    }
    if (::renameat(dir, temp.c_str(), dir, name.c_str()) != 0) {
        reason = SystemError();
        removeTemp();
        ::unlinkat(dir, backup.c_str(), 0);
        return Failure(InstallResult::TargetFailed, program, reason);
    }
    folder.Sync();
    // The new program is complete and in place: the backup has done its job.
    ::unlinkat(dir, backup.c_str(), 0);
    folder.Sync();
    return InstallOutcome{};
}

}  // namespace platform
