/*
 * Reads a whole input, from a file or from standard input, and writes a whole output through
 * COutputFile; each failure is reported through Fail with the system's reason before false is
 * returned. CDeferInterrupts blocks the interrupt signals while it lives and restores the earlier
 * signal mask when it ends, so a signal that arrived meanwhile is delivered only then.
 */
#include "tool_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "tool_cli.h"
#include "tool_output_file.h"

namespace tool {
namespace {

// The signals that would end a tool in the middle of writing a file.
constexpr int kInterrupts[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

bool Refuse(const std::string& shown, int error) {
    return Fail(shown, std::strerror(error));
}

// The whole of an open descriptor, read until its end (a pipe's size is not known ahead).
bool ReadAll(int fd, const std::string& shown, std::vector<uint8_t>& bytes) {
    struct stat info;
    if (fstat(fd, &info) != 0) return Refuse(shown, errno);
    if (S_ISDIR(info.st_mode)) return Refuse(shown, EISDIR);
    // Only a regular file's size is known ahead; a pipe's bytes just grow the vector block by
    // block.
    if (S_ISREG(info.st_mode)) bytes.reserve(size_t(info.st_size));
    uint8_t block[65536];
    for (;;) {
        const ssize_t got = ::read(fd, block, sizeof block);
        if (got == 0) return true;
        // A read cut short by a signal is retried rather than reported.
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return Refuse(shown, errno);
        bytes.insert(bytes.end(), block, block + got);
    }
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
    // The descriptor is closed whatever ReadAll answered; ok carries its result.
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
    COutputFile out;
    // Each step runs only after the one before succeeded; a failed write leaves the temporary to
    // the COutputFile destructor, which removes it.
    return out.Open(path, false) && out.Write(data, size) && out.Commit(sync);
}

CDeferInterrupts::CDeferInterrupts() {
    sigset_t interrupts;
    sigemptyset(&interrupts);
    for (int signal : kInterrupts) sigaddset(&interrupts, signal);
    // The old mask is kept so that the destructor restores it exactly, leaving blocked any signal
    // that was already blocked before.
    sigprocmask(SIG_BLOCK, &interrupts, &m_Old);
}

CDeferInterrupts::~CDeferInterrupts() {
    sigprocmask(SIG_SETMASK, &m_Old, nullptr);
}

bool CDeferInterrupts::Pending() const {
    sigset_t pending;
    // When the pending set cannot be read, nothing counts as pending.
    if (sigpending(&pending) != 0) return false;
    for (int signal : kInterrupts)
        if (sigismember(&pending, signal) == 1) return true;
    return false;
}

bool SyncFileSystem(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return Refuse(path, errno);
    const bool ok = ::syncfs(fd) == 0;
    // errno is taken before close, which could change it.
    const int error = errno;
    ::close(fd);
    return ok || Refuse(path, error);
}

}  // namespace tool
