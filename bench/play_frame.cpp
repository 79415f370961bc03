// The play scene's frames at 32 bits per pixel, on the demo game's pictures: a background,
// three characters, the message window's frame and buttons, and a full page of text with a
// name, composed through the scene's draw list into a back buffer that records its dirty
// rectangles.
//   BM_PlayFrameRevealing: the typical frame, a character of the page fading in (only the
//     dirty rectangles are drawn). Target: under 1.7 ms.
//   BM_PlayFrameFullRedraw: everything drawn again (after a transition, a menu, a restore).
//   BM_NewLine: a new message: the page laid out and its characters rendered, with the name;
//     the glyph cache warm (the characters seen in earlier messages) or cold. Target: 2 ms.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "game/play/message_box.h"
#include "game/play/stage_layers.h"
#include "game/play/window_frame.h"
#include "graphics/dirty_surface.h"
#include "platform/headless/headless_host.h"
#include "platform/text/encoding.h"
#include "script/variable_store.h"

namespace {

const std::string kName = platform::Utf8ToSjis("灯");

// Pages of four full lines (24 double-byte characters each).
std::vector<std::string> Pages() {
    const char* texts[] = {
        "吾輩は猫である。名前はまだ無い。どこで生れたかとんと見当がつかぬ。何でも薄暗いじめじめし"
        "た所でニャーニャー泣いていた事だけは記憶している。吾輩はここで始めて人間というものを見た"
        "。しかもあとで聞くとそれは書生という人間中で一番獰悪な種族であったそうだ。この書生という",
        "夏の終わり、僕は三年ぶりにこの港町へ帰ってきた。潮の匂いと、遠くで鳴るカモメの声。港のは"
        "ずれには、白と赤の灯台が立っている。子どものころ、毎晩あの光を数えて眠った。灯台守の家の"
        "娘で、僕の幼なじみだ。三年前と同じ、赤いリボンをつけていた。夕焼けの海に細い光の帯がのび",
    };
    std::vector<std::string> pages;
    for (const char* text : texts) pages.push_back(platform::Utf8ToSjis(text));
    return pages;
}

// The demo game's data folder made current, the headless host installed at 32 bpp.
class DemoFolder {
public:
    DemoFolder() : m_Old(std::filesystem::current_path()) {
        m_Host.SetDesktopBitsPerPixel(32);
        platform::SetHost(&m_Host);
        std::error_code error;
        std::filesystem::current_path(KORVANE_DEMO_DATA_DIR, error);
        m_Ok = !error;
    }
    ~DemoFolder() {
        std::filesystem::current_path(m_Old);
        platform::SetHost(nullptr);
    }
    bool Ok() const { return m_Ok; }

private:
    std::filesystem::path m_Old;
    platform::HeadlessHost m_Host{false};
    bool m_Ok = false;
};

// The play scene's view: stage, frame, message box, as the runner draws it.
struct PlayView {
    PlayView() : layers(Store(), 800, 600) {
        layers.SetLayerImage(0, "bg\\bg05a.bmp");
        layers.SetLayerImage(1, "chara\\atu_01.png");
        layers.SetLayerImage(2, "chara\\kon_01.png");
        layers.SetLayerImage(3, "chara\\ser_01.bmp");
        layers.Transition(0, 0);
        frame.Init();
        frame.Show();
        box.Init();
        box.SetTextSpeed(1);
        view.Add(&layers.GetCompositor().GetObject(), 0);
        view.Add(&frame, 100);
        view.Add(&box, 200);
        if (!backBuffer.Create(800, 600, 32, true)) {
            std::fprintf(stderr, "bench_play_frame: cannot create the back buffer\n");
            std::exit(1);
        }
        view.DrawDirty(&backBuffer);
    }
    static CVariableStore& Store() {
        static CVariableStore store = [] {
            CVariableStore s;
            s.SetIntCount(1000);
            s.SetStrCount(100);
            return s;
        }();
        return store;
    }
    // A page on screen, still appearing or whole.
    void ShowPage(bool whole) {
        box.SetMessage(kName, Pages()[0]);
        box.ShowMessage();
        if (whole) box.ShowAll();
    }
    void Frame() {
        view.Update();
        view.DrawDirty(&backBuffer);
        backBuffer.GetDirtyList().Clear();
    }

    CStageLayers layers;
    CWindowFrame frame;
    CMessageBox box;
    CDrawList view;
    CDirtySurface backBuffer;
};

void BM_PlayFrameRevealing(benchmark::State& state) {
    DemoFolder folder;
    if (!folder.Ok()) return state.SkipWithError("no demo data (build the demo_data target)");
    PlayView play;
    play.ShowPage(false);
    for (auto _ : state) {
        // The page appears again once complete: every measured frame reveals a character.
        if (!play.box.IsShowing()) {
            play.box.GetBody().Clear();
            play.box.GetBody().Show();
        }
        play.Frame();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_PlayFrameRevealing)->Unit(benchmark::kMicrosecond);

void BM_PlayFrameFullRedraw(benchmark::State& state) {
    DemoFolder folder;
    if (!folder.Ok()) return state.SkipWithError("no demo data (build the demo_data target)");
    PlayView play;
    play.ShowPage(true);
    for (auto _ : state) {
        play.view.Invalidate();
        play.Frame();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_PlayFrameFullRedraw)->Unit(benchmark::kMicrosecond);

// range(0): 1 = the glyphs rendered before (a box that has shown these pages), 0 = a new box.
void BM_NewLine(benchmark::State& state) {
    DemoFolder folder;
    const bool warm = state.range(0) != 0;
    const std::vector<std::string> pages = Pages();
    auto box = std::make_unique<CMessageBox>();
    size_t page = 0;
    for (auto _ : state) {
        if (!warm) {
            state.PauseTiming();
            box = std::make_unique<CMessageBox>();
            state.ResumeTiming();
        }
        box->SetMessage(kName, pages[page++ % pages.size()]);
        box->ShowMessage();
        benchmark::ClobberMemory();
    }
    state.counters["characters"] = double(box->GetBody().GetCharCount(0) * 4);
}
BENCHMARK(BM_NewLine)->Arg(1)->Arg(0)->ArgName("warm")->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
