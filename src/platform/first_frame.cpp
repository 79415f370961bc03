#include "platform/first_frame.h"

#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstring>

#include "platform/log.h"

namespace platform {

namespace {

// Milliseconds since the process started: its start time in clock ticks since boot
// (/proc/self/stat, field 22) against the boot-time clock. -1 when unknown.
double MsSinceProcessStart() {
    FILE* stat = std::fopen("/proc/self/stat", "r");
    if (!stat) return -1;
    char line[1024];
    const bool read = std::fgets(line, sizeof line, stat) != nullptr;
    std::fclose(stat);
    // The command name may hold blanks: the fields count from its closing parenthesis.
    const char* field = read ? std::strrchr(line, ')') : nullptr;
    unsigned long long startTicks = 0;
    if (!field || std::sscanf(field + 2,
                              "%*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %*u %*u "
                              "%*d %*d %*d %*d %*d %*d %llu",
                              &startTicks) != 1)
        return -1;
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    const double ticksPerSecond = double(sysconf(_SC_CLK_TCK));
    return (double(now.tv_sec) + double(now.tv_nsec) / 1e9 - double(startTicks) / ticksPerSecond) *
           1000.0;
}

double CpuMs() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    auto ms = [](const timeval& t) {
        return double(t.tv_sec) * 1000.0 + double(t.tv_usec) / 1000.0;
    };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

}  // namespace

void NoteFirstFrameOnScreen() {
    static std::atomic<bool> noted{false};
    if (noted.exchange(true)) return;
    KLOG_INFO("first frame on screen %.0f ms after the start, %.0f ms of CPU",
              MsSinceProcessStart(), CpuMs());
}

}  // namespace platform
