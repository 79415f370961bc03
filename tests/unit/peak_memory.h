// How much memory a piece of code claims at its peak. The code runs in a forked child, and the
// growth of the child's peak virtual size (VmPeak) across it is the answer: an allocation
// counts whether or not its pages are ever touched, so a reader that reserves a huge buffer
// and then fails is caught as surely as one that fills it.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <functional>

namespace peak_memory {

// VmPeak of this process in bytes; -1 when /proc cannot tell.
inline int64_t VirtualPeak() {
    std::FILE* status = std::fopen("/proc/self/status", "r");
    if (!status) return -1;
    char line[256];
    long long kib = -1;
    while (std::fgets(line, sizeof line, status))
        if (std::sscanf(line, "VmPeak: %lld kB", &kib) == 1) break;
    std::fclose(status);
    return kib < 0 ? -1 : kib * 1024;
}

// Bytes the peak grew while body ran in a child process; -1 when the child failed.
inline int64_t GrowthOf(const std::function<void()>& body) {
    int channel[2];
    if (pipe(channel) != 0) return -1;
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child < 0) return -1;
    if (child == 0) {
        close(channel[0]);
        const int64_t before = VirtualPeak();
        body();
        const int64_t after = VirtualPeak();
        const int64_t growth = before < 0 || after < 0 ? -1 : after - before;
        const bool sent = write(channel[1], &growth, sizeof growth) == sizeof growth;
        _exit(sent ? 0 : 1);
    }
    close(channel[1]);
    int64_t growth = -1;
    if (read(channel[0], &growth, sizeof growth) != sizeof growth) growth = -1;
    close(channel[0]);
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? growth : -1;
}

}  // namespace peak_memory
