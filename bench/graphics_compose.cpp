// Composition of a typical play frame: background, three character pictures with alpha
// planes, a half-transparent message window and its edge, through a draw list into the
// back buffer. Full redraw (every object invalidated) and a partial one (one character
// moved), at 32 and 16 bits per pixel. Target: full redraw at 32 bpp under 1.7 ms.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "../tests/unit/graphics/compose_scene.h"
#include "graphics/dirty_surface.h"
#include "platform/headless/headless_host.h"

namespace {

struct Setup {
    explicit Setup(int depth) {
        host.SetDesktopBitsPerPixel(depth);
        platform::SetHost(&host);
        if (!backBuffer.Create(ComposeScene::kWidth, ComposeScene::kHeight, depth, true))
            std::abort();  // nothing to measure without the back buffer
        scene = std::make_unique<ComposeScene>(false);
        scene->List().DrawDirty(&backBuffer);
    }
    ~Setup() {
        scene.reset();
        platform::SetHost(nullptr);
    }

    platform::HeadlessHost host{false};
    CDirtySurface backBuffer;
    std::unique_ptr<ComposeScene> scene;
};

void BM_ComposeFullRedraw(benchmark::State& state) {
    Setup setup(int(state.range(0)));
    CDrawList& list = setup.scene->List();
    for (auto _ : state) {
        list.Invalidate();
        list.DrawDirty(&setup.backBuffer);
        setup.backBuffer.GetDirtyList().Clear();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ComposeFullRedraw)->Arg(32)->Arg(16)->Unit(benchmark::kMicrosecond);

void BM_ComposeMovedCharacter(benchmark::State& state) {
    Setup setup(int(state.range(0)));
    CDrawList& list = setup.scene->List();
    CSprite& character = setup.scene->Character(1);
    int step = 0;
    for (auto _ : state) {
        character.SetPos(300 + (step++ & 7), 120);
        list.DrawDirty(&setup.backBuffer);
        setup.backBuffer.GetDirtyList().Clear();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ComposeMovedCharacter)->Arg(32)->Arg(16)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
