#include <gtest/gtest.h>

#include <cmath>

#include "game/menus/title_scene.h"
#include "game/scene_ids.h"
#include "scene/scene_manager.h"
#include "unit/menus/menu_fixture.h"

namespace {

using menu_test::MenuTest;

// Title buttons are 100 x 30; a point inside button i.
constexpr POINT kButtonAt[] = {{339, 169}, {286, 169}, {340, 225}, {339, 225}, {358, 282},
                               {344, 166}, {341, 225}, {339, 280}, {340, 336}, {327, 393}};

class TitleTest : public MenuTest {
protected:
    void SetUp() override {
        for (int i = 0; i < 10; ++i) {
            char name[32];
            std::snprintf(name, sizeof name, "obj\\c_002_%03d.bmp", i);
            WriteFile(name, menu_test::StripBmp(100, 30));
        }
        WriteFile("obj\\c_000_000.bmp", menu_test::SolidBmp(800, 600, 0xC08040));
        WriteFile("obj\\c_001_000.bmp", menu_test::SolidBmp(176, 100, 0xFFFFFF));
        WriteFile("obj\\c_001_001.bmp", menu_test::SolidBmp(800, 32, 0xFFFFFF));
    }
    CTitleScene* Title(CGame& game) {
        return dynamic_cast<CTitleScene*>(game.GetSceneManager().GetScene());
    }
};

TEST_F(TitleTest, StartGoesToThePlaySceneOrToTheStartPage) {
    // Before the story has been finished, start leads through bridge 16 into play.
    ClickAt(30, kButtonAt[0].x, kButtonAt[0].y);
    std::vector<int> ids = RunScenes(kSceneTitle, 80);
    const uint64_t bridge = FirstFrameOf(ids, kSceneChangeToPlay);
    EXPECT_GT(bridge, 31u);
    EXPECT_LT(bridge, 45u);
    EXPECT_NE(FirstFrameOf(ids, kScenePlay), 0u);
}

TEST_F(TitleTest, ButtonsFadingOutTakeNoClicks) {
    // Load shares its place with the second story, which fades out as the title opens:
    // a click there at once opens the load screen, and only that.
    ClickAt(2, kButtonAt[3].x, kButtonAt[3].y);
    std::vector<int> ids = RunScenes(kSceneTitle, 40);
    EXPECT_NE(FirstFrameOf(ids, kSceneLoadFromTitle), 0u);
    EXPECT_EQ(FirstFrameOf(ids, kSceneChangeToPlay), 0u);
}

TEST_F(TitleTest, FinishedStoryOffersTheStartPageAndCancelReturns) {
    std::vector<int> pages;
    ClickAt(30, kButtonAt[0].x, kButtonAt[0].y);
    m_Host.Inject(50, Key(VK_ESCAPE, true));  // too early: the page has not arrived yet
    m_Host.Inject(51, Key(VK_ESCAPE, false));
    m_Host.Inject(90, Key(VK_ESCAPE, true));
    m_Host.Inject(91, Key(VK_ESCAPE, false));
    m_Host.Inject(140, Key(VK_ESCAPE, true));  // on the main page: nothing
    m_Host.Inject(141, Key(VK_ESCAPE, false));
    RunScenes(
        kSceneTitle, 160,
        [&](CGame& game, uint64_t) {
            CTitleScene* title = Title(game);
            pages.push_back(title ? title->GetPage() : -1);
        },
        [](CGame& game) { game.GetGlobalStore().Int(0) = 1; });
    ASSERT_EQ(pages.size(), 160u);
    EXPECT_EQ(pages[30], CTitleScene::kMainPage);
    EXPECT_EQ(pages[45], CTitleScene::kStartPage);
    EXPECT_EQ(pages[60], CTitleScene::kStartPage);
    EXPECT_EQ(pages[89], CTitleScene::kStartPage);
    EXPECT_EQ(pages[90], CTitleScene::kMainPage);
    EXPECT_EQ(pages[159], CTitleScene::kMainPage);
}

TEST_F(TitleTest, CalledScreensReturnToARebuiltTitle) {
    ClickAt(30, kButtonAt[8].x, kButtonAt[8].y);  // configuration
    m_Host.Inject(120, Key(VK_ESCAPE, true));
    std::vector<int> ids = RunScenes(kSceneTitle, 300, [](CGame& game, uint64_t frame) {
        // The configuration screen is called, so its end returns to the title.
        if (frame == 100) game.GetSceneManager().ReturnScene();
    });
    const uint64_t called = FirstFrameOf(ids, kSceneConfigFromTitle);
    EXPECT_GT(called, 31u);
    EXPECT_LT(called, 45u);
    EXPECT_EQ(ids[100], kSceneTitle);
}

TEST_F(TitleTest, QuitWithoutConfirmationClosesAtOnce) {
    ClickAt(30, kButtonAt[9].x, kButtonAt[9].y);
    std::vector<int> ids = RunScenes(kSceneTitle, 600, {}, [](CGame& game) {
        game.GetConfigStore().Int(CGame::kConfigQuitConfirmation) = 0;
    });
    EXPECT_LT(ids.size(), 45u);
    EXPECT_TRUE(m_Host.GetMessageBoxes().empty());
}

TEST_F(TitleTest, QuitQuestionOpenAtTheFrameLimitEndsTheGameAndSaves) {
    WriteYesNoPictures();
    ClickAt(30, kButtonAt[9].x, kButtonAt[9].y);
    // Should the question miss the limit, a close confirmed much later ends the run instead of
    // letting it stall.
    m_Host.Inject(600, Valued(platform::InputEvent::Kind::MessageBoxAnswer, 1));
    m_Host.Inject(600, Valued(platform::InputEvent::Kind::Close, 0));
    constexpr int32_t kTextSpeed = 3;  // a setting, to see the stores saved at the end
    std::vector<int> ids = RunScenes(
        kSceneTitle, 100, {}, [](CGame& game) { game.GetConfigStore().Int(kTextSpeed) = 2; });
    // Every frame counts, the question's too, and none ends after the limit.
    EXPECT_EQ(ids.size(), 100u);
    EXPECT_TRUE(m_Host.GetMessageBoxes().empty());
    RunBody([](CGame& game) { EXPECT_EQ(game.GetConfigStore().Int(kTextSpeed), 2); });
}

// Relative luminance of a grey level, and the contrast of two of them (the usual formulas
// of the accessibility guidelines).
double Luminance(uint32_t level) {
    const double c = level / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}
double Contrast(uint32_t light, uint32_t dark) {
    return (Luminance(light) + 0.05) / (Luminance(dark) + 0.05);
}

TEST_F(TitleTest, TheLogoStaysReadableOverTheDimmedBackground) {
    // A white logo on the title: the background is dimmed to 76, the logo far less, so
    // white on the darkest background still reads at 4.5:1 or better.
    COLORVALUE logo = 0, background = 0;
    RunScenes(kSceneTitle, 20, [&](CGame& game, uint64_t frame) {
        if (frame != 20) return;
        CSurface& screen = game.GetPresenter().GetBackBuffer();
        logo = screen.GetPixel(400, 60) & 0xFFFFFF;
        background = screen.GetPixel(100, 300) & 0xFFFFFF;
    });
    EXPECT_EQ(background, 0x392613u);  // 0xC08040 at 76 / 256
    EXPECT_EQ(logo >> 16, logo & 0xFF);
    EXPECT_GE(Contrast(logo & 0xFF, 0), 4.5) << std::hex << logo;
}

TEST_F(TitleTest, SecondStoryClearsThePlayStateAndAsksForTheSecondFlow) {
    ClickAt(30, kButtonAt[0].x, kButtonAt[0].y);
    ClickAt(70, kButtonAt[2].x, kButtonAt[2].y);
    int32_t second = -1, leftover = -1;
    std::vector<int> ids = RunScenes(
        kSceneTitle, 100,
        [&](CGame& game, uint64_t) {
            second = game.GetPlayStore().Int(190);
            leftover = game.GetPlayStore().Int(5);
        },
        [](CGame& game) {
            game.GetGlobalStore().Int(0) = 1;
            game.GetPlayStore().Int(5) = 77;
        });
    EXPECT_NE(FirstFrameOf(ids, kSceneChangeToPlay), 0u);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(leftover, 0);
}

}  // namespace
