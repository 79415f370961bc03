// Every transition kind at progress 512 over an 800 x 600 frame at 32 and 16 bpp, timed in
// milliseconds per frame, each also as a ratio to a memcpy of one 32-bpp frame ("x_memcpy");
// the crossfade once per processor level.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <vector>

#include "frame_bench.h"
#include "graphics/blend_tables.h"
#include "graphics/cpu_features.h"
#include "graphics/mersenne_twister.h"
#include "graphics/rule_image.h"
#include "graphics/surface.h"
#include "graphics/surface_lock.h"
#include "graphics/transition.h"

namespace {

using namespace frame_bench;

struct Frames {
    CSurface dst, first, second;
    explicit Frames(int bpp) {
        BuildBlendTables();
        uint32_t seed = 1;
        for (CSurface* s : {&dst, &first, &second}) {
            s->Create(kW, kH, bpp);
            FillRandom(*s, seed++);
        }
    }
};

Frames& FramesFor(int bpp) {
    static Frames f16(16), f32(32);
    return bpp == 16 ? f16 : f32;
}

// Kind 2 needs the transition rule image: a diagonal ramp over the whole frame.
void LoadRuleImage() {
    static const bool loaded = [] {
        CSurface ramp;
        if (!ramp.Create(kW, kH, 24)) std::abort();  // nothing to measure without the ramp
        for (int32_t y = 0; y < kH; ++y)
            for (int32_t x = 0; x < kW; ++x) {
                const auto v = COLORVALUE((x + y) * 255 / (kW + kH));
                ramp.SetPixel(x, y, v << 16 | v << 8 | v);
            }
        return GetTransitionRuleImage().Build(&ramp);
    }();
    benchmark::DoNotOptimize(loaded);
}

void Draw(Frames& f, int kind) {
    Transition(f.dst, kind, &f.first, &f.second, 0, 0, 0, 0, 0, 0, kW, kH, kFull, 512);
}

// Arguments: kind, bpp.
void BM_Transition(benchmark::State& state) {
    LoadRuleImage();
    Frames& f = FramesFor(int(state.range(1)));
    const int kind = int(state.range(0));
    for (auto _ : state) {
        Draw(f, kind);
        benchmark::ClobberMemory();
    }
    ReportMemcpyRatio(state);
}

// Arguments: bpp, cpu level.
void BM_Crossfade(benchmark::State& state) {
    const CpuLevel level = SetCpuLevel(CpuLevel(state.range(1)));
    if (int(level) != state.range(1)) {
        state.SkipWithError("level not supported by this processor");
        return;
    }
    Frames& f = FramesFor(int(state.range(0)));
    for (auto _ : state) {
        Draw(f, 1);
        benchmark::ClobberMemory();
    }
    ReportMemcpyRatio(state);
    SetCpuLevel(GetCpuMaxLevel());
}

void BM_Memcpy(benchmark::State& state) {
    std::vector<uint8_t> a(kFrameBytes, 1), b(kFrameBytes, 2);
    for (auto _ : state) {
        std::memcpy(b.data(), a.data(), kFrameBytes);
        benchmark::ClobberMemory();
    }
    ReportMemcpyRatio(state);
}

BENCHMARK(BM_Memcpy)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Crossfade)
    ->ArgsProduct({{32, 16}, {0, 1, 2}})
    ->ArgNames({"bpp", "cpu"})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Transition)
    ->ArgsProduct({benchmark::CreateDenseRange(-1, 34, 1), {32, 16}})
    ->ArgNames({"kind", "bpp"})
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
