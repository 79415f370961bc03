/*
 * Starts a program from an argument vector with posix_spawnp, its standard output and error joined
 * into one pipe and its standard input either a second pipe or /dev/null. A reader thread drains
 * the output pipe while the caller's feed function writes input, so neither side stalls on a full
 * pipe; only the last 4096 bytes are kept. The parent closes its copies of the child's pipe ends
 * so that end-of-file arrives, waits for the child, then joins the reader before touching output
 * again.
 */
#include "process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <thread>

extern char** environ;

namespace {

void ReadAll(int fd, std::string& output) {
    char buffer[4096];
    for (;;) {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        output.append(buffer, static_cast<size_t>(n));
        // Keeps the newest 4096 bytes by dropping from the front.
        if (output.size() > 4096) output.erase(0, output.size() - 4096);
    }
}

}  // namespace

bool RunProgram(const std::vector<std::string>& argv, std::string& output,
                const FeedFunction& feed) {
    output.clear();
    int outPipe[2], inPipe[2] = {-1, -1};
    // O_CLOEXEC keeps the pipe ends out of the child except where dup2 places them on descriptors
    // 0 to 2.
    if (pipe2(outPipe, O_CLOEXEC) != 0) {
        output = "cannot make a pipe";
        return false;
    }
    if (feed && pipe2(inPipe, O_CLOEXEC) != 0) {
        close(outPipe[0]);
        close(outPipe[1]);
        output = "cannot make a pipe";
        return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (feed) {
        posix_spawn_file_actions_adddup2(&actions, inPipe[0], 0);
    } else {
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    }
    posix_spawn_file_actions_adddup2(&actions, outPipe[1], 1);
    posix_spawn_file_actions_adddup2(&actions, outPipe[1], 2);
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // Without closing this write end, the reader would never see end-of-file.
    close(outPipe[1]);
    if (feed) close(inPipe[0]);
    if (rc != 0) {
        close(outPipe[0]);
        if (feed) close(inPipe[1]);
        output = argv[0] + ": cannot start: " + std::strerror(rc);
        return false;
    }
    std::thread reader([&] { ReadAll(outPipe[0], output); });
    bool fed = true;
    if (feed) {
        // A closed pipe (the program ended early) shows in the exit status, not as a signal.
        signal(SIGPIPE, SIG_IGN);
        fed = feed([&](const void* data, size_t size) {
            const char* p = static_cast<const char*>(data);
            while (size > 0) {
                const ssize_t n = write(inPipe[1], p, size);
                if (n < 0 && errno == EINTR) continue;
                if (n <= 0) return false;
                p += n;
                size -= static_cast<size_t>(n);
            }
            return true;
        });
        // Closing the write end gives the child end-of-file on its input.
        close(inPipe[1]);
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    reader.join();
    close(outPipe[0]);
    // Appended only after join, once the reader thread no longer writes output.
    if (!fed) output += "\n(input could not be written)";
    return fed && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}
