// Skipping through long scenes, the whole game running headless on the demo game's pictures
// (and voices) with Control held from the start.
//
// BM_SkipThousandLines: 1,000 voiced lines, a new background, three characters and a
// crossfade every 20 lines. Reports the window thread's CPU time per frame: its median, 99th
// percentile and worst frame, and how many frames the skip took. The run is repeated; on the
// virtual clock every run does the same work frame by frame, so the per-frame least of the
// runs leaves out what a busy machine added to single frames (the "raw" worst frame keeps
// it). Target: the worst frame within the 16.7 ms budget.
//
// BM_SkipPictureChanges/0 and /1: 1,000 lines with a transition every 5; /1 shows a new
// background at each (the pictures are loaded ahead, off the window thread), /0 shows none.
// Reports the frames the skip took (the same both ways: loading ahead costs the script no
// frame) and the frames per second of skipping (frames over the wall time of the best run).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "app/thread_registry.h"
#include "bench_cpu_time.h"
#include "file/path.h"
#include "game/game.h"
#include "game/game_app.h"
#include "game/game_observer.h"
#include "platform/audio_device.h"
#include "platform/audio_mixer.h"
#include "platform/file_system.h"
#include "platform/headless/headless_host.h"
#include "platform/text/encoding.h"
#include "platform/virtual_keys.h"
#include "script/adv_command_control.h"

namespace {

namespace fs = std::filesystem;

constexpr int kLines = 1000;
constexpr int kLinesPerPicture = 20;

CAdvCommand Command(int32_t kind, std::initializer_list<const char*> texts = {},
                    std::initializer_list<int32_t> numbers = {}) {
    CAdvCommand command;
    command.kind = kind;
    int i = 0;
    for (const char* text : texts) command.str[i++] = platform::Utf8ToSjis(text);
    i = 0;
    for (int32_t number : numbers) command.num[i++] = number;
    return command;
}

// A script of the commands in order, from a start marker.
bool WriteScript(const fs::path& path, const std::vector<CAdvCommand>& commands) {
    CAdvCommandControl script;
    CAdvCommand start;
    start.id = kAdvStartId;
    script.InsertStart(start);
    uint32_t previous = kAdvStartId;
    for (const CAdvCommand& command : commands) {
        const uint32_t id = script.Add(command);
        script.SetNext(previous, id);
        previous = id;
    }
    fs::create_directories(path.parent_path());
    return script.Save(path.string());
}

std::vector<CAdvCommand> LongScene() {
    const char* backgrounds[] = {"bg\\bg01a.png", "bg\\bg02a.png", "bg\\bg03a.png",
                                 "bg\\bg05a.bmp"};
    const char* characters[] = {"chara\\atu_01.png", "chara\\kon_01.png", "chara\\ser_01.bmp"};
    std::vector<CAdvCommand> scene;
    scene.push_back(Command(3));  // ShowWindow
    scene.push_back(Command(14, {"bgm\\m03.ogg"}, {0, 80}));
    for (int line = 0; line < kLines; ++line) {
        if (line % kLinesPerPicture == 0) {
            scene.push_back(Command(5, {backgrounds[(line / kLinesPerPicture) % 4]}));
            for (int position = 0; position < 3; ++position)
                scene.push_back(Command(8, {characters[position]}, {position}));
            scene.push_back(Command(12, {}, {1, 500}));
        }
        char voice[32];
        std::snprintf(voice, sizeof voice, "voice\\atu_%04d.ogg", 1 + line % 9);
        scene.push_back(Command(
            2,
            {"灯",
             "夏の終わり、僕は三年ぶりにこの港町へ帰ってきた。\n潮の匂いと、遠くで鳴るカモメの声。",
             voice},
            {100, 0}));
    }
    scene.push_back(Command(29));  // EndScene
    return scene;
}

// 1,000 lines with a transition every five; with pictures, a new background comes with each.
std::vector<CAdvCommand> PictureChangeScene(bool pictures) {
    const char* backgrounds[] = {"bg\\bg01a.png", "bg\\bg02a.png", "bg\\bg02b.png", "bg\\bg03a.png",
                                 "bg\\bg04a.png", "bg\\bg05a.bmp", "bg\\bg06a.png", "bg\\bg07a.png",
                                 "bg\\bg08a.png", "bg\\bg09a.bmp", "cg\\ev01.png",  "cg\\ev02.png",
                                 "cg\\ev03.png",  "cg\\ev04.png",  "cg\\ev06.png"};
    constexpr int kLinesPerChange = 5;
    std::vector<CAdvCommand> scene;
    scene.push_back(Command(3));  // ShowWindow
    for (int line = 0; line < kLines; ++line) {
        if (line % kLinesPerChange == 0) {
            const int change = line / kLinesPerChange;
            if (pictures) scene.push_back(Command(5, {backgrounds[change % 15]}));
            scene.push_back(Command(12, {}, {1, 500}));
        }
        scene.push_back(Command(2, {"", "夏の終わり、僕は三年ぶりにこの港町へ帰ってきた。"}));
    }
    scene.push_back(Command(29));  // EndScene
    return scene;
}

class FrameTimes : public IGameObserver {
public:
    struct SFrame {
        double cpu;   // the window thread's CPU seconds
        double wall;  // seconds
    };

    void OnGameStarted(CGame& game) override {
        game.GetSceneManager().ChangeScene(16);
        m_Last = Now();
        m_Playing = false;
        m_Runs.emplace_back();
    }
    void OnFrameEnded(CGame& game) override {
        const SFrame now = Now();
        const int scene = game.GetSceneManager().GetSceneId();
        std::vector<SFrame>& frames = m_Runs.back();
        if (scene == CGame::kPlaySceneId) {
            m_Playing = true;
            frames.push_back(SFrame{now.cpu - m_Last.cpu, now.wall - m_Last.wall});
        }
        m_Last = now;
        // The story is over once the play scene has gone again.
        if ((m_Playing && scene != CGame::kPlaySceneId) || frames.size() > 20000) game.ForceClose();
    }
    // Each frame, one list per run.
    std::vector<std::vector<SFrame>> m_Runs;

private:
    static SFrame Now() {
        using Clock = std::chrono::steady_clock;
        return SFrame{ThreadSeconds(),
                      std::chrono::duration<double>(Clock::now().time_since_epoch()).count()};
    }

    SFrame m_Last{};
    bool m_Playing = false;
};

// Plays the scene as the whole story, once per iteration, skipping from the start; false
// (with the benchmark marked) when the demo data is missing or the play scene never ran.
bool SkipScene(benchmark::State& state, const std::vector<CAdvCommand>& scene, FrameTimes& times) {
    const fs::path work =
        fs::temp_directory_path() / ("korvane_bench_skip_" + std::to_string(getpid()));
    std::error_code error;
    fs::remove_all(work, error);
    fs::copy(KORVANE_DEMO_DATA_DIR, work, fs::copy_options::recursive, error);
    if (error) {
        state.SkipWithError("no demo data (build the demo_data target)");
        return false;
    }
    const fs::path old = fs::current_path();
    fs::current_path(work);
    WriteScript(work / "scn" / "long.txt", scene);
    WriteScript(work / "cfg" / "flow" / "0.txt", {Command(30, {"scn\\long.txt"})});

    platform::HeadlessHost host;
    platform::SetHost(&host);
    platform::AudioMixer mixer;
    platform::SetAudioDevice(&mixer);
    platform::SetSaveFolder((work / "save").string());
    platform::InputEvent control;
    control.kind = platform::InputEvent::Kind::KeyDown;
    control.key = VK_CONTROL;
    host.Inject(0, control);

    for (auto _ : state) {
        host.GetVirtualClock()->SetDriverThread(std::thread::id());
        CGameApp app(&times);
        app.SetQuitAllOnExit(false);
        app.Run();
        CThreadRegistry::GetInstance().WaitAll();
    }
    platform::SetSaveFolder("");
    platform::SetAudioDevice(nullptr);
    platform::SetHost(nullptr);
    fs::current_path(old);
    fs::remove_all(work, error);

    if (times.m_Runs.empty() || times.m_Runs[0].empty()) {
        state.SkipWithError("the play scene never ran");
        return false;
    }
    return true;
}

void BM_SkipThousandLines(benchmark::State& state) {
    FrameTimes times;
    if (!SkipScene(state, LongScene(), times)) return;
    std::vector<double> least;
    double rawWorst = 0;
    for (const std::vector<FrameTimes::SFrame>& run : times.m_Runs) {
        for (size_t i = 0; i < run.size(); ++i) {
            rawWorst = std::max(rawWorst, run[i].cpu);
            if (i >= least.size())
                least.push_back(run[i].cpu);
            else
                least[i] = std::min(least[i], run[i].cpu);
        }
    }
    std::sort(least.begin(), least.end());
    auto at = [&](double q) { return least[size_t(q * double(least.size() - 1))] * 1e3; };
    state.counters["frames"] = double(least.size());
    state.counters["median_ms"] = at(0.5);
    state.counters["p90_ms"] = at(0.9);
    state.counters["p99_ms"] = at(0.99);
    state.counters["worst_ms"] = least.back() * 1e3;
    state.counters["raw_worst_ms"] = rawWorst * 1e3;
}
BENCHMARK(BM_SkipThousandLines)->Iterations(3)->Unit(benchmark::kSecond);

void BM_SkipPictureChanges(benchmark::State& state) {
    FrameTimes times;
    if (!SkipScene(state, PictureChangeScene(state.range(0) != 0), times)) return;
    double best = 0;
    for (const std::vector<FrameTimes::SFrame>& run : times.m_Runs) {
        double wall = 0;
        for (const FrameTimes::SFrame& frame : run) wall += frame.wall;
        if (wall > 0) best = std::max(best, double(run.size()) / wall);
    }
    state.counters["frames"] = double(times.m_Runs[0].size());
    state.counters["fps"] = best;
}
BENCHMARK(BM_SkipPictureChanges)->Arg(0)->Arg(1)->Iterations(3)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
