#include <gtest/gtest.h>

#include "game/menus/cg_panel.h"
#include "game/menus/extra_scene.h"
#include "game/scene_ids.h"
#include "scene/scene_manager.h"
#include "unit/menus/menu_fixture.h"

namespace {

using menu_test::MenuTest;

// Frames until a page has snaked in: three steps of 16 frames.
constexpr uint64_t kPageIn = 52;
// Inside the first and the second grid cell.
constexpr POINT kCell0{60, 130};
constexpr POINT kCell1{220, 130};

class ExtrasTest : public MenuTest {
protected:
    void SetUp() override {
        WriteFile("obj\\e_001_000.bmp", menu_test::SolidBmp(160, 144, 0x303030));
        for (const char* name : {"cg\\a.bmp", "cg\\a2.bmp", "cg\\b.bmp", "cg\\c.bmp"}) {
            WriteFile(name, menu_test::SolidBmp(800, 600, 0x8080FF));
            WriteFile(std::string("obj\\small\\") + name, menu_test::SolidBmp(144, 108, 0x8080FF));
        }
        // Group one has two variants; its "#p" inside starts nothing new.
        WriteFile("cfg\\cgview1.txt",
                  "#p\n1,cg\\a.bmp\n#p\n2,cg\\a2.bmp\n##\n"
                  "not in a group\n"
                  "#p\n3 cg\\b.bmp\n##\n"
                  "#p\n4,cg\\c.bmp\n##\n");
        WriteFile("cfg\\playview1.txt",
                  "1,cg\\a.bmp,0\n"
                  "2,cg\\b.bmp,7,cg\\a.bmp,cg\\b.bmp\n"
                  "3,cg\\c.bmp,9,cg\\a.bmp,missing.bmp\n");
    }
    static CExtraScene* Extras(CGame& game) {
        return dynamic_cast<CExtraScene*>(game.GetSceneManager().GetScene());
    }
    // Variant 2 of group one and replay entries 2 and 3 have been passed.
    static void Unlock(CGame& game) {
        game.GetConfigStore().Int(552) = 1;
        game.GetConfigStore().Int(52) = 1;
        game.GetConfigStore().Int(53) = 1;
    }
};

TEST_F(ExtrasTest, GalleryItemsShowTheFirstSeenVariant) {
    RunScenes(
        kSceneGallery, 2,
        [](CGame& game, uint64_t frame) {
            if (frame != 2) return;
            const CThumbnailPanel* panel = Extras(game)->GetPanel();
            const auto& items = panel->GetItems();
            ASSERT_EQ(items.size(), 3u);
            EXPECT_TRUE(items[0].open);
            EXPECT_EQ(items[0].picture, "cg\\a2.bmp");
            EXPECT_EQ(items[0].seen, 1);
            EXPECT_EQ(items[0].total, 2);
            EXPECT_FALSE(items[1].open);
            EXPECT_EQ(items[1].picture, "cg\\b.bmp");
            EXPECT_EQ(panel->GetCompletion(), 25);  // one of four variants
            EXPECT_EQ(panel->GetPageCount(), 1);
        },
        Unlock);
}

TEST_F(ExtrasTest, ReplayCompletionCountsTheOptionalFiles) {
    RunScenes(
        kSceneReplay, 2,
        [](CGame& game, uint64_t frame) {
            if (frame != 2) return;
            const CThumbnailPanel* panel = Extras(game)->GetPanel();
            EXPECT_EQ(Extras(game)->GetMode(), CExtraScene::kReplay);
            ASSERT_EQ(panel->GetItems().size(), 3u);
            EXPECT_FALSE(panel->GetItems()[0].open);
            // Totals 1 + 2 + 2; done: entry 2 twice (both files exist), entry 3 once.
            EXPECT_EQ(panel->GetCompletion(), 3 * 100 / 5);
        },
        Unlock);
}

TEST_F(ExtrasTest, PageCountsOfFullCategories) {
    std::string groups, entries;
    for (int i = 1; i <= 15; ++i) {
        groups += "#p\n" + std::to_string(i) + ",cg\\a.bmp\n##\n";
        entries += std::to_string(i) + ",cg\\a.bmp,0\n";
    }
    WriteFile("cfg\\cgview1.txt", groups);
    WriteFile("cfg\\playview1.txt", entries);
    int galleryPages = 0, replayPages = 0;
    RunScenes(kSceneGallery, 2, [&](CGame& game, uint64_t frame) {
        if (frame == 2) galleryPages = Extras(game)->GetPanel()->GetPageCount();
    });
    RunScenes(kSceneReplay, 2, [&](CGame& game, uint64_t frame) {
        if (frame == 2) replayPages = Extras(game)->GetPanel()->GetPageCount();
    });
    EXPECT_EQ(galleryPages, 2);
    EXPECT_EQ(replayPages, 1);
}

TEST_F(ExtrasTest, ViewerShowsSeenVariantsUntilCancelled) {
    ClickAt(10, kCell1.x, kCell1.y);       // the page is still moving in: ignored
    ClickAt(kPageIn, kCell1.x, kCell1.y);  // a locked cell: nothing
    ClickAt(kPageIn + 4, kCell0.x, kCell0.y);
    ClickAt(kPageIn + 30, 400, 300);  // next: the only seen variant again
    m_Host.Inject(kPageIn + 50, Key(VK_ESCAPE, true));
    m_Host.Inject(kPageIn + 51, Key(VK_ESCAPE, false));
    std::vector<int> viewed;
    std::vector<int> ids = RunScenes(
        kSceneGallery, kPageIn + 70,
        [&](CGame& game, uint64_t) {
            auto* panel =
                dynamic_cast<CCgPanel*>(Extras(game) ? Extras(game)->GetPanel() : nullptr);
            viewed.push_back(panel ? panel->GetViewed() : -2);
        },
        Unlock);
    EXPECT_EQ(viewed[kPageIn + 2], -1);
    EXPECT_EQ(viewed[kPageIn + 10], 0);
    EXPECT_EQ(viewed[kPageIn + 40], 0);
    EXPECT_EQ(viewed[kPageIn + 60], -1);
    EXPECT_EQ(ids.back(), kSceneGallery);  // the cancel closed the viewer, not the screen
}

TEST_F(ExtrasTest, TheViewerCoversTheWholeScreenAndItsButtons) {
    // The second category's button, at (292, 545), and the back button, at (738, 545).
    WriteFile("obj\\e_003_002.bmp", menu_test::StripBmp(48, 24));
    WriteFile("obj\\d_003_008.bmp", menu_test::StripBmp(48, 24));
    constexpr POINT kCategory2{300, 555};
    ClickAt(kPageIn, kCell0.x, kCell0.y);
    ClickAt(kPageIn + 30, kCategory2.x, kCategory2.y);  // under the viewer: nothing
    std::vector<uint32_t> underViewer;
    int category = -1;
    RunScenes(
        kSceneGallery, kPageIn + 60,
        [&](CGame& game, uint64_t frame) {
            if (frame != kPageIn + 50) return;
            SIZE size{};
            const std::vector<uint8_t> rgb = m_Host.GetFrameRgb(&size);
            for (POINT at : {kCategory2, POINT{760, 560}}) {
                const size_t i = (size_t(at.y) * size_t(size.cx) + size_t(at.x)) * 3;
                underViewer.push_back(uint32_t(rgb[i]) << 16 | uint32_t(rgb[i + 1]) << 8 |
                                      rgb[i + 2]);
            }
            category = Extras(game)->GetPanel()->GetCategory();
        },
        Unlock);
    // The picture (0x8080FF) where the category button is; the back button is gone too.
    EXPECT_EQ(underViewer, (std::vector<uint32_t>{0x8080FF, 0x8080FF}));
    EXPECT_EQ(category, 0);
}

TEST_F(ExtrasTest, TheModeButtonOfThePanelShownChangesNothing) {
    for (const char* name :
         {"obj\\e_003_001.bmp", "obj\\e_003_002.bmp", "obj\\e_003_011.bmp", "obj\\e_003_012.bmp"})
        WriteFile(name, menu_test::StripBmp(48, 24));
    // The second category (empty) sends the page out; while it moves, the replay is asked
    // for (the change waits), the first category is chosen again (both mode buttons show
    // unselected meanwhile), and then the gallery, the panel already shown.
    ClickAt(kPageIn, 300, 555);
    ClickAt(kPageIn + 4, 662, 555);
    ClickAt(kPageIn + 8, 250, 555);
    ClickAt(kPageIn + 12, 610, 555);
    const CThumbnailPanel* first = nullptr;
    bool kept = true;
    int mode = -1;
    RunScenes(
        kSceneGallery, kPageIn + 120,
        [&](CGame& game, uint64_t frame) {
            const CThumbnailPanel* panel = Extras(game)->GetPanel();
            if (frame == kPageIn) first = panel;
            if (frame > kPageIn) kept = kept && panel == first;
            mode = Extras(game)->GetMode();
        },
        Unlock);
    EXPECT_TRUE(kept) << "the gallery was built again";
    EXPECT_EQ(mode, CExtraScene::kGallery);
}

TEST_F(ExtrasTest, ReplayStartsThePlaySceneWithTheChosenKeys) {
    ClickAt(kPageIn, kCell1.x, kCell1.y);
    int32_t replayMode = -1, category = -1, key = -1, leftover = -1;
    std::vector<int> ids = RunScenes(
        kSceneReplay, kPageIn + 60,
        [&](CGame& game, uint64_t) {
            // What the bridge hands to the play scene.
            if (game.GetSceneManager().GetSceneId() != kSceneCallPlayKeep) return;
            replayMode = game.GetPlayStore().Int(147);
            leftover = game.GetPlayStore().Int(5);
            category = game.GetConfigStore().Int(18);
            key = game.GetConfigStore().Int(19);
        },
        [](CGame& game) {
            Unlock(game);
            game.GetPlayStore().Int(5) = 3;
        });
    EXPECT_NE(FirstFrameOf(ids, kScenePlay), 0u);
    EXPECT_EQ(replayMode, 1);
    EXPECT_EQ(leftover, 0);
    EXPECT_EQ(category, 0);
    EXPECT_EQ(key, 7);
}

}  // namespace
