#include <gtest/gtest.h>

#include <filesystem>

#include "game/menus/save_load_scene.h"
#include "game/scene_ids.h"
#include "platform/text/encoding.h"
#include "scene/scene_manager.h"
#include "unit/menus/menu_fixture.h"

namespace {

using menu_test::MenuTest;
using Kind = platform::InputEvent::Kind;

// A point on row r of the list (rows at y 79 + 126 r, 604 wide from x 96).
constexpr POINT Row(int r) {
    return POINT{300, 79 + 126 * r + 30};
}
// Yes and no of the dialog, the comment button of row r.
constexpr POINT kYes{350, 290};
constexpr POINT kNo{430, 290};

class SaveLoadTest : public MenuTest {
protected:
    void SetUp() override {
        WriteFile("obj\\d_007_002.bmp", menu_test::SolidBmp(304, 150, 0x405060));
        WriteFile("obj\\d_009_000.bmp", menu_test::StripBmp(60, 30));
        WriteFile("obj\\d_009_001.bmp", menu_test::StripBmp(60, 30));
        for (int i = 0; i <= 8; ++i)
            WriteFile(menu_test::NumberedPath("obj\\d_003_%03d.bmp", i),
                      menu_test::StripBmp(50, 24));
        for (int i = 0; i <= 14; ++i)
            WriteFile(menu_test::NumberedPath("obj\\d_002_%03d.bmp", i),
                      menu_test::SolidBmp(10, 16, 0xFFFFFF));
    }
    void Type(uint64_t frame, Kind kind, const char* utf8) {
        platform::InputEvent event;
        event.kind = kind;
        event.text = platform::Utf8ToSjis(utf8);
        m_Host.Inject(frame, event);
    }
    void KeyPress(uint64_t frame, uint32_t key) {
        m_Host.Inject(frame, Key(key, true));
        m_Host.Inject(frame + 1, Key(key, false));
    }
    std::string SaveFile(const char* name) { return m_Data.Path() + "/save/" + name; }
    // Writes slot k (0-based) as a used slot, filled by `fill`.
    static void SeedSlot(int k, const std::function<void(CVariableStore&)>& fill) {
        CVariableStore slot;
        slot.SetFileName(menu_test::NumberedPath("save\\save%02d.sav", k + 1));
        slot.SetIntCount(1000);
        slot.SetStrCount(100);
        slot.Reset();
        slot.Int(150) = 1;
        fill(slot);
        ASSERT_TRUE(slot.Save());
    }
    static CSaveLoadScene* Screen(CGame& game) {
        return dynamic_cast<CSaveLoadScene*>(game.GetSceneManager().GetScene());
    }
    // The current play as the story leaves it: a counter, the second mark.
    static void SomePlay(CGame& game) {
        game.GetPlayStore().Int(61) = 12;
        game.GetPlayStore().Int(62) = 1;
        game.GetPlayStore().Int(7) = 77;
    }
};

TEST_F(SaveLoadTest, SavingIntoAnEmptySlotTakesATypedComment) {
    ClickAt(30, Row(2).x, Row(2).y);
    Type(40, Kind::Compose, "あいう");
    KeyPress(41, VK_RETURN);  // confirms the composition only
    Type(41, Kind::Text, "藍雨");
    KeyPress(50, VK_RETURN);  // ends the comment
    std::vector<int> states;
    RunScenes(
        kSceneSaveInPlay, 60,
        [&](CGame& game, uint64_t) {
            states.push_back(Screen(game) ? Screen(game)->GetState() : -1);
        },
        SomePlay);
    EXPECT_EQ(states[35], CSaveLoadScene::kComment);
    EXPECT_EQ(states[45], CSaveLoadScene::kComment);
    EXPECT_EQ(states[55], CSaveLoadScene::kIdle);
    ASSERT_TRUE(std::filesystem::exists(SaveFile("image03.bmp")));
    RunBody([](CGame& game) {
        CSaveLoadScene screen(&game, true, false);
        const CVariableStore& slot = screen.GetSlot(2);
        EXPECT_EQ(slot.Int(150), 1);
        EXPECT_EQ(slot.Int(151), 2024);
        EXPECT_EQ(slot.Int(61), 12);
        EXPECT_EQ(slot.Int(7), 77);
        EXPECT_EQ(slot.Str(50), platform::Utf8ToSjis("藍雨"));
        EXPECT_EQ(game.GetConfigStore().Int(16), 2);
    });
}

TEST_F(SaveLoadTest, OverwritingAsksAndKeepsTheComment) {
    // Slot 1 holds an older save with a comment.
    SeedSlot(0, [](CVariableStore& slot) {
        slot.Int(7) = 5;
        slot.Str(50) = "old";
    });
    ClickAt(30, Row(0).x, Row(0).y);
    ClickAt(60, kNo.x, kNo.y);  // the dialog is open after 21 frames
    ClickAt(110, Row(0).x, Row(0).y);
    ClickAt(140, kYes.x, kYes.y);
    std::vector<int32_t> number7;
    RunScenes(
        kSceneSaveInPlay, 190,
        [&](CGame& game, uint64_t) {
            number7.push_back(Screen(game) ? Screen(game)->GetSlot(0).Int(7) : -1);
        },
        SomePlay);
    EXPECT_EQ(number7[100], 5);  // no: unchanged
    EXPECT_EQ(number7[189], 77);
    RunBody([](CGame& game) {
        CSaveLoadScene screen(&game, true, false);
        EXPECT_EQ(screen.GetSlot(0).Str(50), "old");
        EXPECT_EQ(screen.GetSlot(0).Int(7), 77);
    });
}

TEST_F(SaveLoadTest, AUsedDateHasTheSeparatorsOfTheEmptyOne) {
    // The empty row's date: red between the groups of digits, where its separators are.
    WriteFile("obj\\d_002_001.bmp", menu_test::Bmp(290, 18, [](int32_t x, int32_t) {
                  const bool gap = (x >= 48 && x < 84) || (x >= 108 && x < 144) ||
                                   (x >= 168 && x < 204) || (x >= 228 && x < 264);
                  return gap ? 0xFF0000u : 0x000080u;
              }));
    SeedSlot(0, [](CVariableStore& slot) {
        for (int i = 0; i < 5; ++i) slot.Int(151 + i) = 2026 - 2014 * (i > 0);
    });
    std::vector<uint32_t> seen;
    RunScenes(kSceneLoadInPlay, 30, [&](CGame&, uint64_t frame) {
        if (frame != 29) return;
        SIZE size{};
        const std::vector<uint8_t> rgb = m_Host.GetFrameRgb(&size);
        // The middle of each separator, then a year digit, on the first row's date line.
        for (int32_t x : {444, 504, 564, 624, 383}) {
            const size_t at = (size_t(110) * size_t(size.cx) + size_t(x)) * 3;
            seen.push_back(uint32_t(rgb[at]) << 16 | uint32_t(rgb[at + 1]) << 8 | rgb[at + 2]);
        }
    });
    EXPECT_EQ(seen, (std::vector<uint32_t>{0xFF0000, 0xFF0000, 0xFF0000, 0xFF0000, 0xFFFFFF}));
}

TEST_F(SaveLoadTest, LoadingReachesOnlyUsedSlotsAndEntersPlay) {
    SeedSlot(1, [](CVariableStore& slot) { slot.Int(7) = 42; });
    ClickAt(30, Row(0).x, Row(0).y);  // empty: cannot be chosen
    ClickAt(40, Row(1).x, Row(1).y);
    int32_t loaded = -1;
    std::vector<int> ids = RunScenes(kSceneLoadFromTitle, 100, [&](CGame& game, uint64_t) {
        // The slot is in the current play while the screen fades out to the play scene.
        CSaveLoadScene* screen = Screen(game);
        if (screen && screen->GetState() == CSaveLoadScene::kLeave)
            loaded = game.GetPlayStore().Int(7);
    });
    EXPECT_EQ(ids[35], kSceneLoadFromTitle);
    EXPECT_NE(FirstFrameOf(ids, kScenePlay), 0u);
    EXPECT_EQ(loaded, 42);
}

TEST_F(SaveLoadTest, DamagedFilesAreKeptAsideAndTheOtherSlotsWork) {
    for (int k : {0, 1}) SeedSlot(k, [k](CVariableStore& slot) { slot.Int(7) = 10 + k; });
    m_Data.Write("save/save02.sav", Bytes("not a save file at all"));
    m_Data.Write("save/image01.bmp", Bytes("BM broken"));
    RunScenes(kSceneLoadFromTitle, 5, [](CGame& game, uint64_t frame) {
        if (frame != 3) return;
        CSaveLoadScene* screen = Screen(game);
        EXPECT_EQ(screen->GetSlot(0).Int(7), 10);   // its thumbnail is blank
        EXPECT_EQ(screen->GetSlot(1).Int(150), 0);  // shows as empty
    });
    EXPECT_TRUE(std::filesystem::exists(SaveFile("save02.sav.bad")));
    EXPECT_TRUE(std::filesystem::exists(SaveFile("image01.bmp.bad")));
    EXPECT_FALSE(std::filesystem::exists(SaveFile("image01.bmp")));
}

TEST_F(SaveLoadTest, AFailedSaveIsShownAndTheOldSaveStays) {
    SeedSlot(0, [](CVariableStore& slot) { slot.Int(7) = 5; });
    const auto before = m_Data.Read("save/save01.sav");
    // The slot's file cannot be replaced: where its new contents would be written first
    // stands a folder.
    std::filesystem::create_directories(SaveFile("save01.sav.tmp"));
    ClickAt(30, Row(0).x, Row(0).y);
    bool shown = false;
    int32_t inMemory = -1, lastSlot = -1;
    RunScenes(
        kSceneSaveInPlay, 60,
        [&](CGame& game, uint64_t frame) {
            if (frame == 40 && Screen(game)) {
                shown = Screen(game)->IsShowingFailure();
                inMemory = Screen(game)->GetSlot(0).Int(7);
                lastSlot = game.GetConfigStore().Int(16);
            }
        },
        [](CGame& game) {
            SomePlay(game);
            game.GetConfigStore().Int(2) = 0;   // no overwrite question
            game.GetConfigStore().Int(16) = 1;  // page 1, the first
        });
    EXPECT_TRUE(shown);
    EXPECT_EQ(inMemory, 5);
    EXPECT_EQ(lastSlot, 1);
    std::filesystem::remove(SaveFile("save01.sav.tmp"));
    EXPECT_EQ(m_Data.Read("save/save01.sav"), before);
}

}  // namespace
