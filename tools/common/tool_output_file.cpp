#include "tool_output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "platform/file_system.h"
#include "tool_cli.h"

namespace tool {
namespace {

bool WriteAll(int fd, const uint8_t* data, size_t size) {
    while (size) {
        const ssize_t wrote = ::write(fd, data, size);
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote <= 0) return false;
        data += wrote;
        size -= size_t(wrote);
    }
    return true;
}

// A device or a pipe named as the output (-o /dev/null, a FIFO): replacing it with a new
// file, as a regular output is replaced, would destroy it.
bool IsSpecialFile(const std::string& path) {
    struct stat info;
    return ::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode) && !S_ISDIR(info.st_mode);
}

}  // namespace

COutputFile::~COutputFile() {
    _Discard();
}

bool COutputFile::_Refuse(int error) {
    Fail(m_Shown, std::strerror(error));
    return false;
}

void COutputFile::_Discard() {
    if (m_OwnsFd && m_Fd >= 0) ::close(m_Fd);
    if (m_OwnsCopyTo && m_CopyTo >= 0) ::close(m_CopyTo);
    if (m_Gathered) std::fclose(m_Gathered);
    if (!m_Temp.empty()) ::unlinkat(m_Folder.Descriptor(), m_Temp.c_str(), 0);
    m_Fd = m_CopyTo = -1;
    m_OwnsFd = m_OwnsCopyTo = false;
    m_Gathered = nullptr;
    m_Temp.clear();
    m_Defer.reset();
}

bool COutputFile::Open(const std::string& path, bool patchable) {
    _Discard();
    m_Shown = OutputName(path);
    m_Size = 0;
    int stream = -1;
    bool owned = false;
    if (IsStandardStream(path)) {
        stream = STDOUT_FILENO;
    } else if (IsSpecialFile(path)) {
        stream = ::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
        if (stream < 0) return _Refuse(errno);
        owned = true;
    } else {
        // A regular file: a temporary beside it, renamed over it at the end.
        const std::filesystem::path file(path);
        const std::string folder = file.has_parent_path() ? file.parent_path().string() : ".";
        platform::FolderHandle handle;
        if (!handle.Open(folder)) return _Refuse(errno);
        return OpenIn(handle, file.filename().string(), path, patchable);
    }
    if (!patchable) {
        m_Fd = stream;
        m_OwnsFd = owned;
        return true;
    }
    m_CopyTo = stream;
    m_OwnsCopyTo = owned;
    m_Gathered = std::tmpfile();
    if (!m_Gathered) return _Refuse(errno);
    m_Fd = fileno(m_Gathered);
    return true;
}

bool COutputFile::OpenIn(const platform::FolderHandle& folder, const std::string& name,
                         const std::string& shown, bool /*patchable: a temporary always is*/) {
    _Discard();
    m_Shown = shown;
    m_Size = 0;
    m_Defer.emplace();
    m_Folder = platform::FolderHandle();
    if (!m_Folder.OpenBelow(folder, {}, false)) return _Refuse(errno);
    m_Name = name;
    const std::string temp = platform::TemporaryNameFor(name);
    // A leftover of the same name (a run that was killed, or anything planted there) is
    // removed first; the removal takes the name itself, never what a link points to.
    for (int attempt = 0; attempt < 2 && m_Fd < 0; ++attempt) {
        m_Fd = ::openat(m_Folder.Descriptor(), temp.c_str(),
                        O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (m_Fd < 0 && (errno != EEXIST || ::unlinkat(m_Folder.Descriptor(), temp.c_str(), 0)))
            break;
    }
    if (m_Fd < 0) return _Refuse(errno);
    m_OwnsFd = true;
    m_Temp = temp;
    return true;
}

bool COutputFile::Write(const void* data, size_t size) {
    // Ctrl-C while a long file is written: stop here, and the temporary goes.
    if (m_Defer && m_Defer->Pending()) return Fail(m_Shown, "interrupted");
    if (!WriteAll(m_Fd, static_cast<const uint8_t*>(data), size)) return _Refuse(errno);
    m_Size += size;
    return true;
}

bool COutputFile::WriteAt(uint64_t offset, const void* data, size_t size) {
    const auto* bytes = static_cast<const uint8_t*>(data);
    while (size) {
        const ssize_t wrote = ::pwrite(m_Fd, bytes, size, off_t(offset));
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote <= 0) return _Refuse(errno);
        bytes += wrote;
        size -= size_t(wrote);
        offset += uint64_t(wrote);
    }
    return true;
}

bool COutputFile::Commit(bool sync) {
    bool ok = true;
    if (m_Gathered) {
        // Copied out to the stream that could not go back.
        uint8_t block[65536];
        ok = ::lseek(m_Fd, 0, SEEK_SET) == 0;
        for (ssize_t got = 1; ok && got > 0;) {
            got = ::read(m_Fd, block, sizeof block);
            ok = got >= 0 && WriteAll(m_CopyTo, block, size_t(got));
        }
    } else if (!m_Temp.empty()) {
        ok = (!sync || ::fsync(m_Fd) == 0) && ::close(m_Fd) == 0;
        m_OwnsFd = false;
        ok = ok && ::renameat(m_Folder.Descriptor(), m_Temp.c_str(), m_Folder.Descriptor(),
                              m_Name.c_str()) == 0;
        if (ok) m_Temp.clear();
        if (ok && sync) m_Folder.Sync();
    }
    const int error = errno;
    _Discard();
    return ok || _Refuse(error);
}

}  // namespace tool
