// The blit and blend family on 800 x 600 frames: megapixels per second and time relative
// to a memcpy of one 32-bpp frame ("x_memcpy"), per processor level, with pixman and SDL2
// doing the same work for comparison.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <vector>

#include "frame_bench.h"
#include "graphics/blend_tables.h"
#include "graphics/cpu_features.h"
#include "graphics/mersenne_twister.h"
#include "graphics/surface.h"
#include "graphics/surface_lock.h"

namespace {

using namespace frame_bench;

// Turns the iteration count into megapixels per second: kIsRate divides the total by the measured
// time. For example, 1,000 iterations of 800 x 600 = 480,000 pixels in 2 s give 480 / 2 = 240
// MP/s.
void Report(benchmark::State& state, int64_t pixelsPerIteration) {
    state.counters["MP/s"] = benchmark::Counter(
        double(state.iterations()) * double(pixelsPerIteration) / 1e6, benchmark::Counter::kIsRate);
    ReportMemcpyRatio(state);
}

// A sprite-like alpha plane: opaque core (a fifth), soft rim, transparent outside (half).
uint8_t SpriteAlpha(int32_t x, int32_t y) {
    // Normalises the position to the frame's half size, so the frame spans -1..1 on both axes and
    // the levels of d are ellipses. For example, x = 0 gives dx = -400 / 400 = -1.
    const double dx = (x - kW / 2) / double(kW / 2), dy = (y - kH / 2) / double(kH / 2);
    const double d = std::sqrt(dx * dx + dy * dy);
    // The normalised frame has area 4 and an ellipse of radius r covers pi r² of it. So inner =
    // sqrt(0.8 / pi) ≈ 0.505 covers a fifth of the frame, and outer ≈ 0.798 covers half, leaving
    // the other half outside.
    const double inner = std::sqrt(0.2 / M_PI * 4), outer = std::sqrt(0.5 / M_PI * 4);
    if (d <= inner) return 255;
    if (d >= outer) return 0;
    // Maps the rim linearly to 1 at outer and up to 254 at inner, so rim pixels are never 0 or 255
    // and the three classes stay distinct.
    return uint8_t(1 + 253 * (outer - d) / (outer - inner));
}

// Five surfaces at one depth. small is 640 x 480, the source that the scale and rotation
// benchmarks stretch over the whole 800 x 600 dst.
struct Frames {
    CSurface dst, src, sprite, keyed, small;
    explicit Frames(int bpp) {
        // Called first, before any surface is made or drawn.
        BuildBlendTables();
        const bool made = dst.Create(kW, kH, bpp) && src.Create(kW, kH, bpp) &&
                          sprite.Create(kW, kH, bpp) && keyed.Create(kW, kH, bpp) &&
                          small.Create(640, 480, bpp);
        if (!made) std::abort();  // nothing to measure without the frames
        // Each surface is seeded with its pitch, so the four 800-wide surfaces start with the same
        // random bytes and small gets different ones.
        for (CSurface* s : {&dst, &src, &sprite, &keyed, &small})
            FillRandom(*s, uint32_t(s->GetPitch()));
        // The alpha plane repeats SpriteAlpha, so BM_AlphaBlit meets opaque, rim and transparent
        // pixels in the stated shares.
        sprite.SetAlphaEnable(true);
        for (int32_t y = 0; y < kH; ++y)
            for (int32_t x = 0; x < kW; ++x) sprite.SetAlpha(x, y, SpriteAlpha(x, y));
        keyed.SetColorKeyEnable(true);
        for (int32_t y = 0; y < kH; ++y)
            for (int32_t x = 0; x < kW; ++x)
                if (SpriteAlpha(x, y) == 0) keyed.SetPixel(x, y, 0x00FF00);
    }
};

Frames& FramesFor(int bpp) {
    // All four static frame sets are built on the first call, whatever depth is asked for, and
    // outside any timed loop. Any depth other than 15, 16 or 24 gets the 32-bpp set.
    static Frames f15(15), f16(16), f24(24), f32(32);
    return bpp == 15 ? f15 : bpp == 16 ? f16 : bpp == 24 ? f24 : f32;
}

// Arguments: bpp, cpu level.
template <typename Draw>
void RunAtLevel(benchmark::State& state, Draw&& draw, int64_t pixels) {
    // SetCpuLevel returns the level it actually set. A processor that lacks the requested level
    // gives a lower one, and the run is skipped rather than mislabelled.
    const CpuLevel level = SetCpuLevel(CpuLevel(state.range(1)));
    if (int(level) != state.range(1)) {
        state.SkipWithError("level not supported by this processor");
        return;
    }
    Frames& f = FramesFor(int(state.range(0)));
    for (auto _ : state) {
        draw(f);
        // Keeps the compiler from treating the writes to dst as dead between iterations.
        benchmark::ClobberMemory();
    }
    Report(state, pixels);
}

// Baseline: its x_memcpy should come out near 1, which checks the ratio the other runs report.
void BM_Memcpy(benchmark::State& state) {
    std::vector<uint8_t> a(kFrameBytes, 1), b(kFrameBytes, 2);
    for (auto _ : state) {
        std::memcpy(b.data(), a.data(), kFrameBytes);
        benchmark::ClobberMemory();
    }
    Report(state, int64_t(kW) * kH);
}

// Same call as BM_PlainCopy but with 128 in place of 256 as the last argument.
void BM_ConstantBlend(benchmark::State& state) {
    RunAtLevel(
        state, [](Frames& f) { f.dst.Blt(&f.src, 0, 0, kFull, kFull, 128); }, int64_t(kW) * kH);
}
void BM_PlainCopy(benchmark::State& state) {
    RunAtLevel(
        state, [](Frames& f) { f.dst.Blt(&f.src, 0, 0, kFull, kFull, 256); }, int64_t(kW) * kH);
}
void BM_AlphaBlit(benchmark::State& state) {
    RunAtLevel(
        state, [](Frames& f) { f.dst.Blt(&f.sprite, 0, 0, kFull, kFull, 256); }, int64_t(kW) * kH);
}
void BM_ColorKeyBlit(benchmark::State& state) {
    RunAtLevel(
        state, [](Frames& f) { f.dst.Blt(&f.keyed, 0, 0, kFull, kFull, 256); }, int64_t(kW) * kH);
}
void BM_PointScale(benchmark::State& state) {
    RunAtLevel(
        state,
        [](Frames& f) {
            // Stretches the 640 x 480 source to 800 x 600, so every destination pixel is counted.
            f.dst.StretchBlt(&f.small, kFull, RECT{0, 0, 640, 480}, kFull, 256);
        },
        int64_t(kW) * kH);
}
void BM_BilinearScale(benchmark::State& state) {
    RunAtLevel(
        state,
        [](Frames& f) {
            f.dst.BlendBlt(1, &f.small, kFull, RECT{0, 0, 640, 480}, kFull, 256, 0);
        },
        int64_t(kW) * kH);
}
void BM_Rotation(benchmark::State& state) {
    RunAtLevel(
        state,
        [](Frames& f) {
            // Draws into the centred 640 x 480 rectangle (80, 60)-(720, 540), yet the rate still
            // counts a full 800 x 600 frame.
            f.dst.BlendBlt(2, &f.small, RECT{80, 60, 720, 540}, RECT{0, 0, 640, 480}, kFull, 256,
                           100);
        },
        int64_t(kW) * kH);
}
void BM_Mosaic(benchmark::State& state) {
    RunAtLevel(
        state, [](Frames& f) { f.dst.BlendBlt(11, &f.src, kFull, kFull, kFull, 256, 16); },
        int64_t(kW) * kH);
}

// With allLevels each depth gets cpu levels 0, 1 and 2, otherwise only level 2. For example, {32,
// 16} with allLevels true gives six runs: (32, 0), (32, 1), (32, 2), (16, 0), (16, 1), (16, 2).
void LevelArgs(benchmark::internal::Benchmark* b, std::initializer_list<int> depths,
               bool allLevels) {
    for (int bpp : depths) {
        for (int level = allLevels ? 0 : 2; level <= 2; ++level) b->Args({bpp, level});
    }
    b->ArgNames({"bpp", "cpu"});
}

BENCHMARK(BM_Memcpy);
BENCHMARK(BM_ConstantBlend)->Apply([](auto* b) { LevelArgs(b, {32, 16, 15, 24}, true); });
BENCHMARK(BM_AlphaBlit)->Apply([](auto* b) { LevelArgs(b, {32, 16}, true); });
BENCHMARK(BM_ColorKeyBlit)->Apply([](auto* b) { LevelArgs(b, {32, 16}, true); });
BENCHMARK(BM_PlainCopy)->Apply([](auto* b) { LevelArgs(b, {32, 16}, false); });
BENCHMARK(BM_PointScale)->Apply([](auto* b) { LevelArgs(b, {32, 16}, false); });
BENCHMARK(BM_BilinearScale)->Apply([](auto* b) { LevelArgs(b, {32, 16}, false); });
BENCHMARK(BM_Rotation)->Apply([](auto* b) { LevelArgs(b, {32}, false); });
BENCHMARK(BM_Mosaic)->Apply([](auto* b) { LevelArgs(b, {32}, false); });

// --- The same work done by pixman and SDL2 -------------------------------------------------

struct PixmanImages {
    std::vector<uint32_t> dst, src, small;
    std::vector<uint8_t> mask;
    pixman_image_t *dstImage, *srcImage, *maskImage, *smallImage;
    PixmanImages()
        : dst(size_t(kW) * kH), src(size_t(kW) * kH), small(640 * 480), mask(size_t(kW) * kH) {
        CMersenneTwister r(7);
        for (auto* v : {&dst, &src, &small})
            for (uint32_t& p : *v) p = r.Next() & 0xFFFFFF;
        for (int32_t y = 0; y < kH; ++y)
            for (int32_t x = 0; x < kW; ++x) mask[size_t(y) * kW + size_t(x)] = SpriteAlpha(x, y);
        dstImage = pixman_image_create_bits(PIXMAN_x8r8g8b8, kW, kH, dst.data(), kW * 4);
        srcImage = pixman_image_create_bits(PIXMAN_x8r8g8b8, kW, kH, src.data(), kW * 4);
        // The a8 mask holds one byte per pixel, so its stride is kW bytes. It reuses SpriteAlpha,
        // making this the counterpart of BM_AlphaBlit.
        maskImage = pixman_image_create_bits(PIXMAN_a8, kW, kH,
                                             reinterpret_cast<uint32_t*>(mask.data()), kW);
        smallImage = pixman_image_create_bits(PIXMAN_x8r8g8b8, 640, 480, small.data(), 640 * 4);
    }
};

PixmanImages& Pixman() {
    static PixmanImages images;
    return images;
}

void BM_PixmanOverA8Mask(benchmark::State& state) {
    PixmanImages& p = Pixman();
    for (auto _ : state) {
        pixman_image_composite32(PIXMAN_OP_OVER, p.srcImage, p.maskImage, p.dstImage, 0, 0, 0, 0, 0,
                                 0, kW, kH);
        benchmark::ClobberMemory();
    }
    Report(state, int64_t(kW) * kH);
}

void BM_PixmanBilinearScale(benchmark::State& state) {
    PixmanImages& p = Pixman();
    pixman_transform_t t;
    // A pixman transform maps destination coordinates to source ones, so a scale of 0.8 makes the
    // 800 x 600 destination read the whole 640 x 480 source.
    pixman_transform_init_scale(&t, pixman_double_to_fixed(640.0 / 800.0),
                                pixman_double_to_fixed(480.0 / 600.0));
    pixman_image_set_transform(p.smallImage, &t);
    pixman_image_set_filter(p.smallImage, PIXMAN_FILTER_BILINEAR, nullptr, 0);
    for (auto _ : state) {
        pixman_image_composite32(PIXMAN_OP_SRC, p.smallImage, nullptr, p.dstImage, 0, 0, 0, 0, 0, 0,
                                 kW, kH);
        benchmark::ClobberMemory();
    }
    // Drops the transform from the shared static image once the run ends.
    pixman_image_set_transform(p.smallImage, nullptr);
    Report(state, int64_t(kW) * kH);
}

void BM_SdlBlendedBlit(benchmark::State& state) {
    std::vector<uint32_t> src(size_t(kW) * kH), dst(size_t(kW) * kH);
    CMersenneTwister r(9);
    for (int32_t y = 0; y < kH; ++y) {
        for (int32_t x = 0; x < kW; ++x) {
            // The top byte carries the same sprite alpha as the CSurface version, so SDL blends
            // the same shares of opaque, rim and transparent pixels.
            src[size_t(y) * kW + size_t(x)] = (r.Next() & 0xFFFFFF) | uint32_t(SpriteAlpha(x, y))
                                                                          << 24;
            dst[size_t(y) * kW + size_t(x)] = r.Next() & 0xFFFFFF;
        }
    }
    // These surfaces wrap the vectors' memory. They are freed below while the vectors are still
    // alive.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(src.data(), kW, kH, 32, kW * 4,
                                                        SDL_PIXELFORMAT_ARGB8888);
    SDL_Surface* d =
        SDL_CreateRGBSurfaceWithFormatFrom(dst.data(), kW, kH, 32, kW * 4, SDL_PIXELFORMAT_RGB888);
    SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_BLEND);
    for (auto _ : state) {
        SDL_BlitSurface(s, nullptr, d, nullptr);
        benchmark::ClobberMemory();
    }
    SDL_FreeSurface(s);
    SDL_FreeSurface(d);
    Report(state, int64_t(kW) * kH);
}

BENCHMARK(BM_PixmanOverA8Mask);
BENCHMARK(BM_PixmanBilinearScale);
BENCHMARK(BM_SdlBlendedBlit);

}  // namespace

BENCHMARK_MAIN();
