#include "platform/file_install.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "platform/posix/file_system_util.h"

namespace platform {
namespace {

using posix_files::RetryOnInterrupt;

constexpr size_t kChunk = 1 << 20;

// An open descriptor, closed on every way out.
class CFd {
public:
    explicit CFd(int fd) : m_Fd(fd) {}
    ~CFd() {
        if (m_Fd >= 0) ::close(m_Fd);
    }
    CFd(const CFd&) = delete;
    CFd& operator=(const CFd&) = delete;
    int Get() const { return m_Fd; }
    bool IsOpen() const { return m_Fd >= 0; }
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

InstallOutcome Failure(InstallResult result, const std::string& file, std::string reason) {
    return InstallOutcome{result, file, std::move(reason)};
}

int OpenRead(const std::string& path) {
    return RetryOnInterrupt([&] { return ::open(path.c_str(), O_RDONLY | O_CLOEXEC); });
}

// A fresh file (any leftover of that name is removed first), never through a symbolic link.
int CreateFresh(const std::string& path) {
    ::unlink(path.c_str());
    return RetryOnInterrupt([&] {
        return ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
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

void SyncFolderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash + 1);
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// The old file stays reachable as `backup`: a second link where the file system allows,
// else a copy. Nothing to keep when there is no old file.
bool KeepBackup(const std::string& target, const std::string& backup, std::string& reason) {
    ::unlink(backup.c_str());
    if (::link(target.c_str(), backup.c_str()) == 0 || errno == ENOENT) return true;
    CFd in(OpenRead(target));
    struct stat info {};
    if (!in.IsOpen() || ::fstat(in.Get(), &info) != 0) {
        reason = SystemError();
        return false;
    }
    CFd out(CreateFresh(backup));
    const bool ok =
        out.IsOpen() && CopyBytes(in.Get(), out.Get(), info.st_size) == CopyError::None &&
        ::fchmod(out.Get(), info.st_mode & 0777) == 0 && ::fsync(out.Get()) == 0 && out.Close();
    if (!ok) {
        reason = SystemError();
        ::unlink(backup.c_str());
    }
    return ok;
}

}  // namespace

InstallOutcome InstallFile(const std::string& source, const std::string& target) {
    // The replacement is checked before anything in the installation changes.
    CFd in(OpenRead(source));
    struct stat sourceInfo {};
    if (!in.IsOpen() || ::fstat(in.Get(), &sourceInfo) != 0)
        return Failure(InstallResult::SourceUnreadable, source, SystemError());
    if (!S_ISREG(sourceInfo.st_mode))
        return Failure(InstallResult::SourceUnreadable, source, "not a regular file");
    char probe = 0;
    const ssize_t got = RetryOnInterrupt([&] { return ::pread(in.Get(), &probe, 1, 0); });
    if (got < 0) return Failure(InstallResult::SourceUnreadable, source, SystemError());
    if (got == 0 || sourceInfo.st_size == 0)
        return Failure(InstallResult::SourceUnreadable, source, "the file is empty");

    // The new file takes the installed one's permissions: executable stays executable,
    // read-only stays read-only.
    struct stat targetInfo {};
    const mode_t mode =
        (::stat(target.c_str(), &targetInfo) == 0 ? targetInfo.st_mode : sourceInfo.st_mode) & 0777;

    const std::string temp = target + ".new";
    const std::string backup = target + ".old";
    CFd out(CreateFresh(temp));
    if (!out.IsOpen()) return Failure(InstallResult::TargetFailed, temp, SystemError());
    const CopyError copied = CopyBytes(in.Get(), out.Get(), sourceInfo.st_size);
    if (copied != CopyError::None) {
        const std::string reason = SystemError();
        ::unlink(temp.c_str());
        return copied == CopyError::Read ? Failure(InstallResult::SourceUnreadable, source, reason)
                                         : Failure(InstallResult::TargetFailed, temp, reason);
    }
    if (::fchmod(out.Get(), mode) != 0 || ::fsync(out.Get()) != 0 || !out.Close()) {
        const std::string reason = SystemError();
        ::unlink(temp.c_str());
        return Failure(InstallResult::TargetFailed, temp, reason);
    }

    std::string reason;
    if (!KeepBackup(target, backup, reason)) {
        ::unlink(temp.c_str());
        return Failure(InstallResult::TargetFailed, backup, reason);
    }
    if (::rename(temp.c_str(), target.c_str()) != 0) {
        reason = SystemError();
        ::unlink(temp.c_str());
        ::unlink(backup.c_str());
        return Failure(InstallResult::TargetFailed, target, reason);
    }
    SyncFolderOf(target);
    // The new program is complete and in place: the backup has done its job.
    ::unlink(backup.c_str());
    SyncFolderOf(target);
    return InstallOutcome{};
}

}  // namespace platform
