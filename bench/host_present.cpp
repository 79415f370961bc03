// Presenting a frame: converting the back buffer's dirty area into what the window shows,
// per source depth, against a memcpy of the same bytes; and a frame written to two pictures
// in one pass or two.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "platform/frame_convert.h"
#include "platform/headless/headless_host.h"

namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 600;

struct PresentFixture {
    explicit PresentFixture(int bitsPerPixel) : host(false) {
        const int bytes = bitsPerPixel == 15 ? 2 : bitsPerPixel / 8;
        pitch = (kWidth * bytes + 3) & ~3;
        pixels.resize(size_t(pitch) * kHeight);
        for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = uint8_t(i * 2654435761u >> 24);
        frame = platform::FrameView{pixels.data(), kWidth, kHeight, pitch, bitsPerPixel};
        window = host.CreateWindow(platform::WindowDesc{});
    }
    platform::HeadlessHost host;
    std::vector<uint8_t> pixels;
    int pitch = 0;
    platform::FrameView frame;
    WindowHandle window = nullptr;
};

void BM_PresentWholeFrame(benchmark::State& state) {
    PresentFixture fixture(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(fixture.host.Present(fixture.window, fixture.frame, nullptr, 0));
    state.counters["Mpixel/s"] = benchmark::Counter(
        double(kWidth) * kHeight * double(state.iterations()) / 1e6, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PresentWholeFrame)->Arg(15)->Arg(16)->Arg(24)->Arg(32);

// A typical text frame: a few small rectangles of the message window.
void BM_PresentDirtyRects(benchmark::State& state) {
    PresentFixture fixture(int(state.range(0)));
    const RECT rects[] = {{40, 440, 760, 470}, {40, 470, 400, 500}, {700, 540, 760, 580}};
    for (auto _ : state)
        benchmark::DoNotOptimize(fixture.host.Present(fixture.window, fixture.frame, rects, 3));
}
BENCHMARK(BM_PresentDirtyRects)->Arg(16)->Arg(32);

// A whole 32-bit frame into the kept picture and the window's surface: two passes (convert,
// then copy the converted rows) against one pass that writes both.
void BM_FrameToPictureAndSurface(benchmark::State& state) {
    PresentFixture fixture(32);
    const bool onePass = state.range(0) != 0;
    std::vector<uint32_t> contents(size_t(kWidth) * kHeight), surface(contents.size());
    const platform::PixelMirror mirror{surface.data(), kWidth};
    const RECT whole{0, 0, kWidth, kHeight};
    for (auto _ : state) {
        if (onePass) {
            platform::ConvertFrameRect(fixture.frame, whole, contents.data(), kWidth, &mirror);
        } else {
            platform::ConvertFrameRect(fixture.frame, whole, contents.data(), kWidth);
            std::memcpy(surface.data(), contents.data(), contents.size() * 4);
        }
        benchmark::ClobberMemory();
    }
    state.counters["Mpixel/s"] = benchmark::Counter(
        double(kWidth) * kHeight * double(state.iterations()) / 1e6, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_FrameToPictureAndSurface)->ArgName("one_pass")->Arg(0)->Arg(1);

void BM_MemcpyWholeFrame(benchmark::State& state) {
    std::vector<uint8_t> from(size_t(kWidth) * kHeight * 4, 1), to(from.size());
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), from.size());
        benchmark::ClobberMemory();
    }
    state.counters["Mpixel/s"] = benchmark::Counter(
        double(kWidth) * kHeight * double(state.iterations()) / 1e6, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_MemcpyWholeFrame);

}  // namespace

BENCHMARK_MAIN();
