// CPU time of the calling thread, for the benchmarks: the figures stay meaningful on a
// machine that other work keeps busy.
#pragma once

#include <time.h>

inline double ThreadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}
