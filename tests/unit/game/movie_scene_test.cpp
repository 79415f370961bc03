#include "game/menus/movie_scene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/thread_registry.h"
#include "game/game.h"
#include "game/game_app.h"
#include "game/game_observer.h"
#include "platform/log.h"
#include "platform/video/ffmpeg_library.h"
#include "unit/app/host_fixture.h"
#include "unit/file/scoped_work_dir.h"
#include "unit/video/movie_fixtures.h"

namespace {

using namespace movie_test;
using Kind = platform::InputEvent::Kind;

// Starts the game on the movie scene and follows it frame by frame: the scene that is
// current, and the frame the window shows together with the movie's last picture.
class MovieRun : public IGameObserver {
public:
    struct Shot {
        int frame = 0;
        uint32_t crc = 0;
        uint32_t picture = 0;  // pictures the movie had shown
        std::vector<uint8_t> rgb;
    };

    MovieRun(platform::HeadlessHost& host, int limit, int shotEvery)
        : m_Host(host), m_Limit(limit), m_ShotEvery(shotEvery) {}

    void OnGameStarted(CGame& game) override {
        game.GetSceneManager().ChangeScene(CGame::kMovieSceneId);
    }
    void OnFrameEnded(CGame& game) override {
        ++m_Frames;
        sceneIds.push_back(game.GetSceneManager().GetSceneId());
        auto* scene = dynamic_cast<CMovieScene*>(game.GetSceneManager().GetScene());
        if (scene && m_Frames % m_ShotEvery == 0) {
            Shot shot{m_Frames, m_Host.GetFrameCrc(), scene->GetMovie().GetFrameCount(),
                      m_Host.GetFrameRgb()};
            shots.push_back(std::move(shot));
        }
        if (m_Frames == m_Limit) game.ForceClose();
    }

    std::vector<int> sceneIds;
    std::vector<Shot> shots;

private:
    platform::HeadlessHost& m_Host;
    int m_Limit;
    int m_ShotEvery;
    int m_Frames = 0;
};

class MovieSceneTest : public HostFixture {
protected:
    void SetUp() override {
        m_Playback = std::make_unique<MoviePlayback>(*m_Host.GetVirtualClock());
    }
    void TearDown() override { m_Playback.reset(); }
    void Run(MovieRun& run) {
        ReleaseClock();  // each run's window thread drives time
        m_Playback->heard.clear();
        CGameApp app(&run);
        app.SetQuitAllOnExit(false);
        ASSERT_TRUE(app.Run());
        CThreadRegistry::GetInstance().WaitAll();
    }
    // Half a second of sound from its first audible sample on.
    static std::vector<int16_t> Audible(const std::vector<int16_t>& heard) {
        const size_t first =
            size_t(std::find_if(heard.begin(), heard.end(), [](int16_t s) { return s != 0; }) -
                   heard.begin());
        const size_t end = std::min(heard.size(), first / 2 * 2 + 22050 * 2);
        return std::vector<int16_t>(heard.begin() + long(first / 2 * 2), heard.begin() + long(end));
    }
    // Frames of a run in which the movie scene was current.
    static int MovieFrames(const MovieRun& run) {
        return int(std::count(run.sceneIds.begin(), run.sceneIds.end(), CGame::kMovieSceneId));
    }

    std::unique_ptr<MoviePlayback> m_Playback;
    ScopedWorkDir m_Dir;
};

// The demo game's kind of movie: 800 x 600 at 30 pictures a second with Vorbis sound.
TEST_F(MovieSceneTest, PlaysTheMovieOverTheWindowThenReturnsTheSameWayEveryTime) {
    MovieRecipe recipe;
    recipe.width = 800;
    recipe.height = 600;
    recipe.frames = 15;
    const std::vector<uint8_t> movie = MakeMovie(recipe);
    m_Dir.Write("mv.dat", movie);
    MovieRun first(m_Host, 60, 6);
    Run(first);
    const std::vector<int16_t> heard = m_Playback->heard;
    // Half a second of movie: the scene plays it to its end and returns.
    EXPECT_NEAR(MovieFrames(first), 31, 3);
    EXPECT_EQ(first.sceneIds.back(), -1);
    ASSERT_GE(first.shots.size(), 4u);
    for (const MovieRun::Shot& shot : first.shots) {
        ASSERT_GT(shot.picture, 0u) << shot.frame;
        std::vector<uint32_t> shown(shot.rgb.size() / 3);
        for (size_t i = 0; i < shown.size(); ++i)
            shown[i] = uint32_t(shot.rgb[i * 3]) << 16 | uint32_t(shot.rgb[i * 3 + 1]) << 8 |
                       shot.rgb[i * 3 + 2];
        EXPECT_GE(Psnr(shown, TestPicture(recipe, int(shot.picture) - 1)), 30.0) << shot.frame;
    }
    // The sound was heard from the first frame of the scene, in place.
    const std::vector<int16_t> track = TestTrack(recipe);
    const uint32_t firstMs = FirstPictureMs(movie);
    ASSERT_LE(firstMs, 10u);
    const size_t base = firstMs * 441 / 10;
    double correlation = 0.0;
    const int lag = BestLag(heard, base + 4410, track, 4410, 8820, 1500, &correlation);
    EXPECT_LE(std::abs(lag), 800);  // within the first frame
    EXPECT_GE(correlation, 0.95);

    MovieRun second(m_Host, 60, 6);
    Run(second);
    ASSERT_EQ(second.shots.size(), first.shots.size());
    for (size_t i = 0; i < first.shots.size(); ++i)
        EXPECT_EQ(second.shots[i].crc, first.shots[i].crc) << first.shots[i].frame;
    // The same sound too; the second run starts at another time on the clock, which may
    // place its first sample one output sample apart.
    EXPECT_EQ(Audible(m_Playback->heard), Audible(heard));
}

TEST_F(MovieSceneTest, ClickSkipsTheMovieAndItsSound) {
    MovieRecipe recipe;
    recipe.frames = 60;
    m_Dir.Write("mv.dat", MakeMovie(recipe));
    m_Host.Inject(20, Button(0, true));
    m_Host.Inject(21, Button(0, false));
    MovieRun run(m_Host, 60, 10);
    Run(run);
    EXPECT_NEAR(MovieFrames(run), 20, 2);
    EXPECT_EQ(run.sceneIds.back(), -1);
    // Nothing is heard once the scene has gone.
    const size_t after = size_t(MovieFrames(run) + 2) * 735;
    const std::vector<int16_t>& heard = m_Playback->heard;
    ASSERT_LT(after * 2, heard.size());
    for (size_t i = after * 2; i < heard.size(); ++i) ASSERT_EQ(heard[i], 0) << i;
}

TEST_F(MovieSceneTest, MissingOrDamagedMovieEndsTheSceneWithADiagnostic) {
    MovieRecipe recipe;
    const std::vector<uint8_t> movie = MakeMovie(recipe);
    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
        bool present;
    } cases[] = {
        {"missing", {}, false},
        {"header only", std::vector<uint8_t>(movie.begin(), movie.begin() + 64), true},
        {"text", Bytes("this is not a movie"), true},
    };
    for (const auto& c : cases) {
        if (c.present) m_Dir.Write("mv.dat", c.bytes);
        std::vector<std::string> errors;
        platform::SetLogSink([&](platform::LogLevel level, std::string_view text) {
            if (level == platform::LogLevel::Error) errors.emplace_back(text);
        });
        MovieRun run(m_Host, 10, 100);
        Run(run);
        platform::SetLogSink({});
        EXPECT_EQ(MovieFrames(run), 0) << c.name;
        EXPECT_EQ(run.sceneIds.back(), -1) << c.name;
        ASSERT_FALSE(errors.empty()) << c.name;
        EXPECT_NE(errors.back().find("mv.dat cannot be played; the movie is skipped"),
                  std::string::npos)
            << errors.back();
        std::filesystem::remove(m_Dir.Path() + "/mv.dat");
    }
}

// Without FFmpeg's libraries the game still starts and every movie is skipped; why is logged
// once, when the first movie is opened. Afterwards the real libraries play the movie again.
TEST_F(MovieSceneTest, WithoutFfmpegsLibrariesEveryMovieIsSkipped) {
    using platform::ffmpeg::FfmpegSonames;
    using platform::ffmpeg::UseFfmpegLibraryNames;
    struct RealLibraries {
        ~RealLibraries() { UseFfmpegLibraryNames(FfmpegSonames()); }
    } restore;
    MovieRecipe recipe;
    m_Dir.Write("mv.dat", MakeMovie(recipe));
    const struct {
        platform::ffmpeg::LibraryId library;
        const char* name;
        const char* reason;  // what the loader's line names
    } cases[] = {
        {platform::ffmpeg::kAvformat, "libkorvane-missing.so.0", "libkorvane-missing.so.0"},
        {platform::ffmpeg::kSwscale, "libz.so.1", "libz.so.1 lacks sws_"},
    };
    for (const auto& c : cases) {
        platform::ffmpeg::LibraryNames names = FfmpegSonames();
        names[c.library] = c.name;
        UseFfmpegLibraryNames(names);
        std::vector<std::string> errors;
        platform::SetLogSink([&](platform::LogLevel level, std::string_view text) {
            if (level == platform::LogLevel::Error) errors.emplace_back(text);
        });
        for (int i = 0; i < 2; ++i) {
            MovieRun run(m_Host, 10, 100);
            Run(run);
            EXPECT_EQ(MovieFrames(run), 0) << c.name;
            EXPECT_EQ(run.sceneIds.back(), -1) << c.name;
        }
        platform::SetLogSink({});
        const auto count = [&](const char* text) {
            return std::count_if(errors.begin(), errors.end(), [&](const std::string& line) {
                return line.find(text) != std::string::npos;
            });
        };
        EXPECT_EQ(count(c.reason), 1) << c.name;
        EXPECT_EQ(count("mv.dat cannot be played; the movie is skipped"), 2) << c.name;
    }
    UseFfmpegLibraryNames(FfmpegSonames());
    MovieRun run(m_Host, 10, 100);
    Run(run);
    EXPECT_EQ(MovieFrames(run), 10);
}

#ifdef KORVANE_DEMO_DIR
// The demo game's own movie, from its loose and its packed data: it plays, sounds, and shows
// the same frames from both.
TEST_F(MovieSceneTest, DemoMoviePlaysFromBothForms) {
    const std::filesystem::path demo = KORVANE_DEMO_DIR;
    if (!std::filesystem::exists(demo / "data" / "mv.dat"))
        GTEST_SKIP() << "no demo data at " << demo;
    platform::SetSaveFolder(m_Dir.Path());  // nothing is written into the demo's folders
    std::vector<std::vector<uint32_t>> crcs;
    for (const char* form : {"data", "data-packed"}) {
        std::filesystem::current_path(demo / form);
        std::vector<std::string> errors;
        platform::SetLogSink([&](platform::LogLevel level, std::string_view text) {
            if (level == platform::LogLevel::Error) errors.emplace_back(text);
        });
        MovieRun run(m_Host, 90, 15);
        Run(run);
        platform::SetLogSink({});
        std::filesystem::current_path(m_Dir.Path());
        EXPECT_TRUE(errors.empty()) << form << ": " << errors.front();
        EXPECT_EQ(MovieFrames(run), 90) << form;
        ASSERT_FALSE(run.shots.empty()) << form;
        EXPECT_NEAR(run.shots.back().picture, 45u, 2u) << form;
        const std::vector<int16_t>& heard = m_Playback->heard;
        EXPECT_TRUE(std::any_of(heard.begin(), heard.end(), [](int16_t s) { return s != 0; }))
            << form;
        crcs.emplace_back();
        for (const MovieRun::Shot& shot : run.shots) crcs.back().push_back(shot.crc);
    }
    EXPECT_EQ(crcs[0], crcs[1]);
}
#endif

}  // namespace
