// Shared pieces of the frame benchmarks: the 800 x 600 frame, CPU time of the calling thread
// (figures stay meaningful on a busy machine), the memcpy of one 32-bpp frame that the
// "x_memcpy" ratios compare against, and seeded random pictures.
#pragma once

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "bench_cpu_time.h"
#include "graphics/mersenne_twister.h"
#include "graphics/surface.h"
#include "graphics/surface_lock.h"

namespace frame_bench {

constexpr int32_t kW = 800;
constexpr int32_t kH = 600;
constexpr size_t kFrameBytes = size_t(kW) * kH * 4;
inline const RECT kFull{0, 0, kW, kH};

// CPU seconds for one memcpy of a 32-bpp frame (the mean of a warm run), measured once, so
// that x_memcpy compares CPU time with CPU time as the benchmarks' own rates do.
inline double MemcpySeconds() {
    static const double seconds = [] {
        std::vector<uint8_t> a(kFrameBytes, 1), b(kFrameBytes, 2);
        constexpr int kRuns = 400;
        for (int i = 0; i < 20; ++i) std::memcpy(b.data(), a.data(), kFrameBytes);
        const double t0 = ThreadSeconds();
        for (int i = 0; i < kRuns; ++i) {
            std::memcpy(b.data(), a.data(), kFrameBytes);
            benchmark::DoNotOptimize(b.data());
            benchmark::ClobberMemory();
        }
        return (ThreadSeconds() - t0) / kRuns;
    }();
    return seconds;
}

// Adds the time per iteration as a multiple of one frame's memcpy.
inline void ReportMemcpyRatio(benchmark::State& state) {
    state.counters["x_memcpy"] =
        benchmark::Counter(double(state.iterations()) * MemcpySeconds(),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

inline void FillRandom(CSurface& s, uint32_t seed) {
    CMersenneTwister r(seed);
    CSurfaceLock lock(&s);
    const size_t n = size_t(s.GetPitch()) * size_t(s.GetSize().cy);
    for (size_t i = 0; i < n; ++i) s.GetBits()[i] = uint8_t(r.Next());
}

}  // namespace frame_bench
