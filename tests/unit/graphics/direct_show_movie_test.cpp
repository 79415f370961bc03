#include "graphics/direct_show_movie.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "../app/host_fixture.h"
#include "../app/inline_app.h"
#include "app/direct_draw.h"
#include "file/pack_format.h"
#include "file/pack_writer.h"
#include "platform/log.h"
#include "unit/file/scoped_work_dir.h"
#include "unit/video/movie_fixtures.h"

namespace {

using namespace movie_test;
using Kind = platform::InputEvent::Kind;

constexpr uint32_t kFrameMs = 16;

// The player on the headless host: a window of an inline application, the movie's playback
// surroundings (what the mixer plays is kept) and a working folder (the test's data folder
// inside a scratch folder).
class MovieTest : public HostFixture {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_App.OpenWindow());
        m_Playback = std::make_unique<MoviePlayback>(*m_Host.GetVirtualClock());
        std::filesystem::create_directory(m_Root.Path() + "/data");
        std::filesystem::current_path(m_Root.Path() + "/data");
        m_Movie = MakeMovie(m_Spec);
        m_Base = FirstPictureMs(m_Movie);
        ASSERT_LE(m_Base, 10u);
        m_Track = TestTrack(m_Spec);
    }
    void TearDown() override {
        m_Player.Close();
        m_Playback.reset();
        m_App.CloseWindow();
    }

    // The test movie as "mv.dat", opened and playing; the heard frame where its sound starts.
    size_t OpenAndPlay() {
        m_Root.Write("data/mv.dat", m_Movie);
        EXPECT_TRUE(m_Player.Open("mv.dat"));
        const size_t start = HeardFrames();
        m_Player.Play();
        return start;
    }
    // One game frame: the player catches up, then time moves on.
    void Frame() {
        m_Player.Update();
        m_Host.GetVirtualClock()->Advance(kFrameMs);
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) Frame();
    }
    size_t HeardFrames() const { return m_Playback->HeardFrames(); }
    const std::vector<int16_t>& Heard() const { return m_Playback->heard; }
    void Activate(bool active) {
        Inject(Valued(Kind::Activate, active ? 1 : 0));
        Pump();
    }

    // The picture the player shows now matches the test movie's picture of that time.
    void ExpectPictureOfNow(int bpp, double minimum) {
        const uint32_t since = m_Player.GetTime() - m_Base;
        // Right at a change of picture either may be showing; such moments are not checked.
        if (since * 30 % 1000 < 40 || since * 30 % 1000 > 960) return;
        CSurface target;
        ASSERT_TRUE(target.Create(m_Spec.width, m_Spec.height, bpp));
        m_Player.OnDraw(&target);
        std::vector<uint32_t> shown(size_t(m_Spec.width) * size_t(m_Spec.height));
        for (int y = 0; y < m_Spec.height; ++y)
            for (int x = 0; x < m_Spec.width; ++x)
                shown[size_t(y * m_Spec.width + x)] = target.GetPixel(x, y);
        EXPECT_GE(Psnr(shown, TestPicture(m_Spec, int(since * 30 / 1000))), minimum) << since;
    }
    // What was heard from `heardAt` is the track from movie time `movieMs`.
    void ExpectTrackHeard(size_t heardAt, uint32_t movieMs, size_t frames) {
        const size_t trackAt = size_t(movieMs - m_Base) * 441 / 10;
        double correlation = 0.0;
        const int lag = BestLag(Heard(), heardAt, m_Track, trackAt, frames, 200, &correlation);
        EXPECT_LE(std::abs(lag), 45) << movieMs;
        EXPECT_GE(correlation, 0.95) << movieMs;
    }

    InlineApp<> m_App;
    std::unique_ptr<MoviePlayback> m_Playback;
    ScopedWorkDir m_Root;
    MovieRecipe m_Spec;
    std::vector<uint8_t> m_Movie;
    uint32_t m_Base = 0;
    std::vector<int16_t> m_Track;
    CDirectShowMovie m_Player;
};

TEST_F(MovieTest, PicturesFollowTheSoundAndTheEndIsSeen) {
    const size_t start = OpenAndPlay();
    EXPECT_EQ(m_Player.GetSize(), (SIZE{160, 120}));
    int frames = 0;
    for (; frames < 120 && m_Player.IsPlaying(); ++frames) {
        m_Player.Update();
        if (frames % 5 == 2) ExpectPictureOfNow(32, 30.0);
        m_Host.GetVirtualClock()->Advance(kFrameMs);
    }
    // The sound clock: the movie lasts as long as its sound, which is 1 s after the priming
    // and ends with the codec's last block (up to 2048 samples).
    EXPECT_FALSE(m_Player.IsPlaying());
    EXPECT_GE(frames * kFrameMs, 1000 + m_Base);
    EXPECT_LE(frames * kFrameMs, 1000 + m_Base + 47 + kFrameMs);
    EXPECT_EQ(m_Player.GetFrameCount(), uint32_t(m_Spec.frames));
    for (uint32_t ms : {100u, 450u, 800u}) ExpectTrackHeard(start + ms * 441 / 10, ms, 2205);
}

TEST_F(MovieTest, FocusLossPausesAndRegainingItResumesAtTheSameTime) {
    const size_t start = OpenAndPlay();
    Frames(20);
    Activate(false);
    EXPECT_TRUE(m_Player.IsPaused());
    const uint32_t pausedAt = m_Player.GetTime();
    const size_t pauseHeard = HeardFrames();
    EXPECT_NEAR(double(pauseHeard - start), pausedAt * 44.1, 1.0);
    Frames(30);
    EXPECT_EQ(m_Player.GetTime(), pausedAt);
    for (size_t i = pauseHeard * 2; i < Heard().size(); ++i) ASSERT_EQ(Heard()[i], 0) << i;
    ExpectPictureOfNow(32, 30.0);

    Activate(true);
    EXPECT_FALSE(m_Player.IsPaused());
    EXPECT_EQ(m_Player.GetTime(), pausedAt);
    const size_t resumeHeard = HeardFrames();
    Frames(20);
    EXPECT_NEAR(m_Player.GetTime(), pausedAt + 20 * kFrameMs, 1);
    ExpectPictureOfNow(32, 30.0);
    // The sound goes on from where it stopped.
    ExpectTrackHeard(resumeHeard + 441, pausedAt + 10, 4410);
}

TEST_F(MovieTest, DepthChangeReopensAtTheSameTime) {
    OpenAndPlay();
    Frames(15);
    const uint32_t before = m_Player.GetTime();
    m_Host.SetDesktopBitsPerPixel(16);
    EXPECT_TRUE(m_Player.Update());
    EXPECT_EQ(m_Player.GetSurface()->GetBpp(), 16);
    EXPECT_EQ(m_Player.GetTime(), before);
    const size_t reopenHeard = HeardFrames();
    Frames(10);
    ExpectPictureOfNow(16, 27.0);
    ExpectTrackHeard(reopenHeard + 441, before + 10, 4410);

    // Changed while the window was away: the movie comes back at the new depth, paused
    // where it was, and goes on.
    Activate(false);
    const uint32_t pausedAt = m_Player.GetTime();
    m_Host.SetDesktopBitsPerPixel(32);
    Frames(5);
    Activate(true);
    EXPECT_EQ(m_Player.GetSurface()->GetBpp(), 32);
    EXPECT_FALSE(m_Player.IsPaused());
    EXPECT_TRUE(m_Player.IsPlaying());
    EXPECT_EQ(m_Player.GetTime(), pausedAt);
    Frames(5);
    ExpectPictureOfNow(32, 30.0);
}

TEST_F(MovieTest, StalledWindowThreadLetsTheSoundRunDryAndThePicturesWait) {
    const size_t start = OpenAndPlay();
    Frames(10);
    const uint32_t stalledAt = m_Player.GetTime();
    // No update for 0.9 s: the sound written ahead (0.3 s) is heard, then silence.
    m_Host.GetVirtualClock()->Advance(900);
    const uint32_t lead = CMovieAudioStream::kLeadMs;
    ExpectTrackHeard(start + (stalledAt + 100) * 441 / 10, stalledAt + 100, 4410);
    const size_t silentFrom = start + (stalledAt + lead + 20) * 441 / 10;
    for (size_t i = silentFrom * 2; i < Heard().size(); ++i) ASSERT_EQ(Heard()[i], 0) << i;
    // The movie goes on from what was heard (the lead written at the last update, a frame
    // before stalledAt), not from where the clock on the wall is.
    const size_t resumeHeard = HeardFrames();
    m_Player.Update();
    const uint32_t resumedAt = m_Player.GetTime();
    EXPECT_NEAR(resumedAt, stalledAt - kFrameMs + lead, 1);
    m_Host.GetVirtualClock()->Advance(kFrameMs);
    Frames(10);
    ExpectPictureOfNow(32, 30.0);
    ExpectTrackHeard(resumeHeard + 441, resumedAt + 10, 4410);
}

// Every file and its size under a folder.
std::map<std::string, uintmax_t> ListFiles(const std::string& folder) {
    std::map<std::string, uintmax_t> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        files[entry.path().string()] = entry.is_regular_file() ? entry.file_size() : 0;
    return files;
}

TEST_F(MovieTest, PlaysFromEveryKindOfFileWithoutWritingOne) {
    std::vector<uint8_t> archive, single;
    ASSERT_TRUE(BuildPackArchive({{"mv.dat", m_Movie}}, archive));
    ASSERT_TRUE(BuildSinglePackedFile("mv.dat", m_Movie, single));
    const struct {
        const char* where;
        const char* file;
        const std::vector<uint8_t>& bytes;
    } cases[] = {
        {"loose", "data/mv.dat", m_Movie},
        {"single packed file", "data/mv10097116.pak", single},
        {"archive", "data.pak", archive},
    };
    ASSERT_EQ(SinglePackedFileName("mv.dat"), "mv10097116.pak");
    for (const auto& c : cases) {
        m_Root.Write(c.file, c.bytes);
        const auto before = ListFiles(m_Root.Path());
        ASSERT_TRUE(m_Player.Open("mv.dat")) << c.where;
        const size_t start = HeardFrames();
        m_Player.Play();
        Frames(30);
        EXPECT_TRUE(m_Player.IsPlaying()) << c.where;
        ExpectPictureOfNow(32, 30.0);
        ExpectTrackHeard(start + 4410, 100, 4410);
        m_Player.Close();
        EXPECT_EQ(ListFiles(m_Root.Path()), before) << c.where;
        std::filesystem::remove(m_Root.Path() + "/" + c.file);
    }
}

TEST_F(MovieTest, MissingOrDamagedMovieIsRefusedWithADiagnostic) {
    std::vector<std::string> errors;
    platform::SetLogSink([&](platform::LogLevel level, std::string_view text) {
        if (level == platform::LogLevel::Error) errors.emplace_back(text);
    });
    EXPECT_FALSE(m_Player.Open("mv.dat"));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("mv.dat: not found"), std::string::npos) << errors[0];
    m_Root.Write("data/mv.dat", std::vector<uint8_t>(m_Movie.begin(), m_Movie.begin() + 200));
    errors.clear();
    EXPECT_FALSE(m_Player.Open("mv.dat"));
    EXPECT_EQ(errors.size(), 1u);
    platform::SetLogSink({});
    EXPECT_FALSE(m_Player.IsOpened());
    EXPECT_FALSE(m_Player.Update());
    // The DirectDraw object the player made for the window went with it.
    EXPECT_EQ(CDirectDrawManager::Get().Find(m_App.GetHWnd()), nullptr);
}

TEST_F(MovieTest, UsesTheWindowsDirectDrawAndStopsWhenItGoes) {
    ASSERT_TRUE(CDirectDrawManager::Get().Create(m_App.GetHWnd()));
    OpenAndPlay();
    Frames(3);
    EXPECT_TRUE(m_Player.IsOpened());
    // Its sample surface belongs to the window's DirectDraw object and is released with it.
    CDirectDrawManager::Get().Destroy(m_App.GetHWnd());
    EXPECT_FALSE(m_Player.GetSurface()->IsCreated());
    EXPECT_FALSE(m_Player.IsOpened());
    EXPECT_FALSE(m_Player.Update());
}

TEST_F(MovieTest, MovieWithoutSoundRunsOnTheEngineClock) {
    m_Spec.audio = false;
    m_Root.Write("data/mv.dat", MakeMovie(m_Spec));
    ASSERT_TRUE(m_Player.Open("mv.dat"));
    m_Player.Play();
    Frames(31);
    EXPECT_EQ(m_Player.GetTime(), 31 * kFrameMs);
    EXPECT_TRUE(m_Player.IsPlaying());
    Frames(40);
    EXPECT_FALSE(m_Player.IsPlaying());
    EXPECT_EQ(m_Player.GetFrameCount(), uint32_t(m_Spec.frames));
}

}  // namespace
