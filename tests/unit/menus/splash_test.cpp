#include <gtest/gtest.h>

#include "game/scene_ids.h"
#include "unit/menus/menu_fixture.h"

namespace {

using menu_test::MenuTest;

class SplashTest : public MenuTest {
protected:
    void SetUp() override {
        WriteFile("obj\\a_000_000.bmp", menu_test::SolidBmp(800, 600, 0xFFFFFF));
        WriteFile("obj\\b_000_000.bmp", menu_test::SolidBmp(800, 600, 0x808080));
    }
};

TEST_F(SplashTest, ClicksCutTheHoldsShortButNotTheFadeIn) {
    // Splash 3: a click during its fade-in (frames 1-40) does nothing; one while it is held
    // starts the fade-out at once (30 frames, then 20 at black).
    ClickAt(20, 400, 300);
    ClickAt(100, 400, 300);
    // Splash 2: a click while it is held starts its fade-out crossfade (40 frames).
    ClickAt(250, 400, 300);
    std::vector<int> ids = RunScenes(kSceneBoot, 340);
    const uint64_t second = FirstFrameOf(ids, kSceneSecondSplash);
    EXPECT_GE(second, 150u);
    EXPECT_LE(second, 156u);
    const uint64_t opening = FirstFrameOf(ids, kSceneOpening);
    EXPECT_GE(opening, 290u);
    EXPECT_LE(opening, 296u);
}

TEST_F(SplashTest, OpeningSkipsToThePromptAndOnlyDecideLeaves) {
    ClickAt(5, 400, 300);  // skips the reveal: the prompt starts blinking
    m_Host.Inject(20, Key(VK_ESCAPE, true));
    m_Host.Inject(21, Key(VK_ESCAPE, false));
    m_Host.Inject(30, Button(1, true, 400, 300));
    m_Host.Inject(31, Button(1, false, 400, 300));
    m_Host.Inject(40, Key(VK_SPACE, true));
    m_Host.Inject(41, Key(VK_SPACE, false));
    std::vector<int> ids = RunScenes(kSceneOpening, 50);
    EXPECT_EQ(ids[38], kSceneOpening);
    EXPECT_EQ(ids[41], kSceneTitle);
}

}  // namespace
