#include <gtest/gtest.h>

#include "game/menus/config_scene.h"
#include "game/scene_ids.h"
#include "scene/scene_manager.h"
#include "unit/menus/menu_fixture.h"

namespace {

using menu_test::MenuTest;

// A point inside screen button i (100 x 40 at its home), and inside a 48 x 30 panel button.
POINT ScreenButton(int i) {
    constexpr POINT kHomes[] = {{26, 6},  {138, 3}, {253, 10}, {366, 6},
                                {476, 8}, {585, 5}, {700, 6}};
    return POINT{kHomes[i].x + 20, kHomes[i].y + 20};
}
POINT At(int32_t x, int32_t y) {
    return POINT{x + 10, y + 10};
}

class ConfigTest : public MenuTest {
protected:
    void SetUp() override {
        char name[32];
        for (int i = 0; i < 7; ++i) {
            std::snprintf(name, sizeof name, "obj\\i_000_%03d.bmp", i);
            WriteFile(name, menu_test::StripBmp(100, 40));
            std::snprintf(name, sizeof name, "obj\\i_001_%03d.bmp", i);
            WriteFile(name, menu_test::SolidBmp(300, 40, 0x202020));
        }
        for (int group : {2, 3, 5, 6, 7})
            for (int i = 0; i < 7; ++i) {
                std::snprintf(name, sizeof name, "obj\\i_%03d_%03d.bmp", group, i);
                WriteFile(name, menu_test::StripBmp(48, 30));
            }
        WriteFile("obj\\i_004_001.bmp", menu_test::SolidBmp(8, 20, 0xFFFFFF));
        WriteFile("obj\\i_004_002.bmp", menu_test::StripBmp(16, 16));
        WriteFile("obj\\i_004_003.bmp", menu_test::StripBmp(16, 16));
    }
    void Click(uint64_t frame, POINT at) { ClickAt(frame, at.x, at.y); }
    static CConfigScene* Config(CGame& game) {
        return dynamic_cast<CConfigScene*>(game.GetSceneManager().GetScene());
    }
};

TEST_F(ConfigTest, SlidesInTakesInputAndSlidesOutOnCancel) {
    std::vector<int> states;
    Click(10, ScreenButton(3));  // still sliding in: ignored
    m_Host.Inject(60, Key(VK_ESCAPE, true));
    m_Host.Inject(61, Key(VK_ESCAPE, false));
    std::vector<int> ids = RunScenes(kSceneConfigFromTitle, 120, [&](CGame& game, uint64_t) {
        CConfigScene* config = Config(game);
        states.push_back(config ? config->GetOpenPanel() * 10 + config->GetState() : -1);
    });
    EXPECT_EQ(states[20], -10 + 1);  // entering, no panel
    EXPECT_EQ(states[40], -10 + 0);  // idle, the early click opened nothing
    EXPECT_EQ(states[62], -10 + 2);  // leaving
    // 24 frames of slide-out, then the screen returns (here to no scene at all).
    EXPECT_EQ(ids[70], kSceneConfigFromTitle);
    EXPECT_EQ(ids[95], -1);
}

TEST_F(ConfigTest, SettingsTakeEffectAtOnceAndPersist) {
    Click(40, ScreenButton(2));  // volumes
    Click(50, At(371, 191));     // music plus: 80 -> 90
    Click(60, At(261, 235));     // voice group 0 minus: 100 -> 90
    Click(70, At(596, 191));     // effects plus: stays 100
    Click(75, At(486, 191));     // effects minus: 90
    Click(80, ScreenButton(3));  // text, auto, skip
    Click(90, At(333, 184));     // text speed 0
    Click(100, At(466, 272));    // skip only what was read
    int32_t effectChannel = -1;
    int openPanel = -1;
    RunScenes(kSceneConfigFromTitle, 110, [&](CGame& game, uint64_t frame) {
        if (frame == 79) effectChannel = game.GetChannel(6).GetVolume();
        if (CConfigScene* config = Config(game)) openPanel = config->GetOpenPanel();
    });
    EXPECT_EQ(effectChannel, 900);  // the click sound's channel
    EXPECT_EQ(openPanel, 3);
    // A new run of the game reads what the last one stored.
    RunBody([](CGame& game) {
        const CVariableStore& config = game.GetConfigStore();
        EXPECT_EQ(config.Int(6), 90);
        EXPECT_EQ(config.Int(9), 90);
        EXPECT_EQ(config.Int(7), 90);
        EXPECT_EQ(config.Int(3), 0);
        EXPECT_EQ(config.Int(5), 1);
    });
}

TEST_F(ConfigTest, DisplayPanelOffersOnlyAvailableDepths) {
    m_Host.SetSupportedDepths({16, 32});
    Click(40, ScreenButton(4));
    Click(50, At(385, 228));  // 24 bits: not available, nothing happens
    Click(60, At(333, 184));  // full screen: the deepest available, 32
    Click(80, At(447, 184));  // windowed
    Click(90, At(385, 316));  // quit confirmation off
    std::vector<int> modes;
    RunScenes(kSceneConfigFromTitle, 100, [&](CGame& game, uint64_t frame) {
        if (frame == 55 || frame == 75 || frame == 95) modes.push_back(game.GetDisplayMode());
    });
    EXPECT_EQ(modes, (std::vector<int>{0, 32, 0}));
    RunBody([](CGame& game) { EXPECT_EQ(game.GetConfigStore().Int(2), 0); });
}

TEST_F(ConfigTest, TitleAndQuitPanelFromTheTitle) {
    m_Host.SetMessageBoxPolicy(platform::HeadlessHost::MessageBoxPolicy::AlwaysYes);
    Click(40, ScreenButton(5));
    Click(50, At(326, 184));  // back to the title: disabled when called from the title
    Click(70, At(326, 228));  // quit, with the confirmation off
    std::vector<int> ids = RunScenes(kSceneConfigFromTitle, 200, {},
                                     [](CGame& game) { game.GetConfigStore().Int(2) = 0; });
    EXPECT_EQ(FirstFrameOf(ids, kSceneTitle), 0u);
    EXPECT_LT(ids.size(), 90u);  // the game ended
}

}  // namespace
