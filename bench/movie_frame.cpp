// One frame of a movie at 800 x 600 as the movie player makes it: decode the picture, convert
// it into the sample surface at the desktop depth, copy it into the back buffer and present
// the whole window; and the steps alone. The movie is the demo game's kind (MPEG-4 Part 2,
// 30 pictures a second), made here with FFmpeg's encoder.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "graphics/surface.h"
#include "graphics/surface_lock.h"
#include "platform/headless/headless_host.h"
#include "platform/video/ffmpeg_video_decoder.h"
#include "unit/video/movie_fixtures.h"

namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 600;

const std::vector<uint8_t>& Movie() {
    static const std::vector<uint8_t> movie = [] {
        movie_test::MovieRecipe recipe;
        recipe.width = kWidth;
        recipe.height = kHeight;
        recipe.frames = 60;
        recipe.audio = false;
        return movie_test::MakeMovie(recipe);
    }();
    return movie;
}

// The decoder on the movie, the sample and the back buffer at a depth, and a window.
struct MovieFixture {
    explicit MovieFixture(int bpp) : host(false) {
        platform::SetHost(&host);
        window = host.CreateWindow(platform::WindowDesc{});
        if (!sample.Create(kWidth, kHeight, bpp) || !backBuffer.Create(kWidth, kHeight, bpp)) {
            std::fprintf(stderr, "bench_movie_frame: cannot create the surfaces\n");
            std::exit(1);
        }
        decoder->Open(std::make_unique<movie_test::MemorySource>(Movie()), "bench.mkv");
    }
    ~MovieFixture() { platform::SetHost(nullptr); }

    // The next picture; at the end the movie starts again (outside the timing).
    void Decode(benchmark::State& state) {
        uint32_t time = 0, length = 0;
        if (decoder->DecodeFrame(time, length)) return;
        state.PauseTiming();
        decoder->Seek(0);
        decoder->DecodeFrame(time, length);
        state.ResumeTiming();
    }
    void Convert() {
        CSurfaceLock lock(&sample);
        decoder->ConvertFrame(platform::PixelTarget{sample.GetBits(), kWidth, kHeight,
                                                    sample.GetPitch(), sample.GetBpp()});
    }
    void CopyAndPresent() {
        const RECT full{0, 0, kWidth, kHeight};
        backBuffer.Blt(&sample, 0, 0, full, full);
        CSurfaceLock lock(&backBuffer);
        const platform::FrameView frame{backBuffer.GetBits(), kWidth, kHeight,
                                        backBuffer.GetPitch(), backBuffer.GetBpp()};
        host.Present(window, frame, nullptr, 0);
    }

    platform::HeadlessHost host;
    WindowHandle window = nullptr;
    CSurface sample;
    CSurface backBuffer;
    std::unique_ptr<platform::VideoDecoder> decoder = platform::CreateFfmpegVideoDecoder();
};

void ReportPerFrame(benchmark::State& state) {
    state.counters["frames/s"] =
        benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_MovieDecode(benchmark::State& state) {
    MovieFixture fixture(32);
    for (auto _ : state) fixture.Decode(state);
    ReportPerFrame(state);
}
BENCHMARK(BM_MovieDecode)->Unit(benchmark::kMillisecond);

void BM_MovieConvert(benchmark::State& state) {
    MovieFixture fixture(int(state.range(0)));
    fixture.Decode(state);
    for (auto _ : state) fixture.Convert();
    ReportPerFrame(state);
}
BENCHMARK(BM_MovieConvert)->Arg(16)->Arg(24)->Arg(32)->Unit(benchmark::kMillisecond);

void BM_MovieCopyAndPresent(benchmark::State& state) {
    MovieFixture fixture(int(state.range(0)));
    for (auto _ : state) fixture.CopyAndPresent();
    ReportPerFrame(state);
}
BENCHMARK(BM_MovieCopyAndPresent)->Arg(16)->Arg(32)->Unit(benchmark::kMillisecond);

// Everything one movie frame costs the window thread.
void BM_MovieFrame(benchmark::State& state) {
    MovieFixture fixture(int(state.range(0)));
    for (auto _ : state) {
        fixture.Decode(state);
        fixture.Convert();
        fixture.CopyAndPresent();
    }
    ReportPerFrame(state);
}
BENCHMARK(BM_MovieFrame)->Arg(16)->Arg(32)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
