#include "tool_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/file_system.h"
#include "tool_cli.h"

namespace tool {
namespace {

bool Refuse(const std::string& shown, int error) {
    return Fail(shown, std::strerror(error));
}

// The whole of an open descriptor, read until its end (a pipe's size is not known ahead).
bool ReadAll(int fd, const std::string& shown, std::vector<uint8_t>& bytes) {
    struct stat info;
    if (fstat(fd, &info) != 0) return Refuse(shown, errno);
    if (S_ISDIR(info.st_mode)) return Refuse(shown, EISDIR);
    if (S_ISREG(info.st_mode)) bytes.reserve(size_t(info.st_size));
    uint8_t block[65536];
    for (;;) {
        const ssize_t got = ::read(fd, block, sizeof block);
        if (got == 0) return true;
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return Refuse(shown, errno);
        bytes.insert(bytes.end(), block, block + got);
    }
}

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

// Opens a special file for writing into it as it is; -1 (reported) when it cannot be.
int OpenSpecialFile(const std::string& path) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) Refuse(path, errno);
    return fd;
}

}  // namespace

bool IsStandardStream(const std::string& path) {
    return path == "-";
}

std::string InputName(const std::string& path) {
    return IsStandardStream(path) ? "standard input" : path;
}

std::string OutputName(const std::string& path) {
    return IsStandardStream(path) ? "standard output" : path;
}

bool ReadInput(const std::string& path, std::vector<uint8_t>& bytes) {
    bytes.clear();
    if (IsStandardStream(path)) return ReadAll(STDIN_FILENO, InputName(path), bytes);
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return Refuse(path, errno);
    const bool ok = ReadAll(fd, path, bytes);
    ::close(fd);
    return ok;
}

bool ReadInput(const std::string& path, std::string& text) {
    std::vector<uint8_t> bytes;
    if (!ReadInput(path, bytes)) return false;
    text.assign(bytes.begin(), bytes.end());
    return true;
}

bool WriteOutput(const std::string& path, const void* data, size_t size, bool sync) {
    const auto* bytes = static_cast<const uint8_t*>(data);
    if (IsStandardStream(path)) {
        if (WriteAll(STDOUT_FILENO, bytes, size)) return true;
        return Refuse(OutputName(path), errno);
    }
    if (IsSpecialFile(path)) {
        const int fd = OpenSpecialFile(path);
        if (fd < 0) return false;
        const bool wrote = WriteAll(fd, bytes, size);
        const int error = errno;
        ::close(fd);
        return wrote || Refuse(path, error);
    }
    CDeferInterrupts whole;
    if (platform::ReplaceFile(path, bytes, size, sync)) return true;
    return Refuse(path, errno);
}

bool WriteOutputInPieces(const std::string& path,
                         const std::function<bool(const PieceWriter&)>& fill) {
    if (IsSpecialFile(path)) {
        const int fd = OpenSpecialFile(path);
        if (fd < 0) return false;
        int error = 0;
        const bool filled = fill([&](const uint8_t* data, size_t size) {
            if (WriteAll(fd, data, size)) return true;
            error = errno;
            return false;
        });
        ::close(fd);
        return filled || (error && Refuse(path, error));
    }
    CDeferInterrupts whole;
    const std::string temp = platform::TemporaryNameFor(path);
    ::unlink(temp.c_str());
    platform::FileHandle file;
    if (!file.CreateExclusive(temp)) return Refuse(temp, errno);
    int error = 0;
    const bool filled = fill([&](const uint8_t* data, size_t size) {
        while (size) {
            const int64_t wrote = file.Write(data, size);
            if (wrote <= 0) {
                error = errno;
                return false;
            }
            data += wrote;
            size -= size_t(wrote);
        }
        return true;
    });
    file.Close();
    if (filled && ::rename(temp.c_str(), path.c_str()) == 0) return true;
    if (filled) error = errno;
    ::unlink(temp.c_str());
    return error ? Refuse(path, error) : false;
}

CDeferInterrupts::CDeferInterrupts() {
    sigset_t interrupts;
    sigemptyset(&interrupts);
    for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) sigaddset(&interrupts, signal);
    sigprocmask(SIG_BLOCK, &interrupts, &m_Old);
}

CDeferInterrupts::~CDeferInterrupts() {
    sigprocmask(SIG_SETMASK, &m_Old, nullptr);
}

bool SyncFileSystem(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return Refuse(path, errno);
    const bool ok = ::syncfs(fd) == 0;
    const int error = errno;
    ::close(fd);
    return ok || Refuse(path, error);
}

}  // namespace tool
