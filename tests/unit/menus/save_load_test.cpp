/*
 * Runs the save and load screens through the game's own main loop. Clicks, composed and typed text
 * and key presses are injected at given frames. The tests check screen states, slot contents read
 * back from disk, thumbnails and the pixels of a drawn date. Damaged files must be renamed with
 * .bad while the other slots still load. A slot whose file or thumbnail cannot be replaced must
 * keep both files unchanged and leave no .staged or .committed file behind.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <map>

#include "game/menus/save_load_scene.h"
#include "game/menus/slot_writer.h"
#include "game/scene_ids.h"
#include "platform/text/encoding.h"
#include "scene/scene_manager.h"
#include "unit/file/ordinary_file_rights.h"
#include "unit/menus/menu_fixture.h"

namespace {

using menu_test::MenuTest;
using Kind = platform::InputEvent::Kind;

// A point on row r of the list (rows at y 79 + 126 r, 604 wide from x 96).
constexpr POINT Row(int r) {
    // Points 30 pixels into row r, so Row(2) is (300, 361).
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
        // Every test gets the nine strips d_003_000 to d_003_008 before it starts.
        for (int i = 0; i <= 8; ++i)
            WriteFile(menu_test::NumberedPath("obj\\d_003_%03d.bmp", i),
                      menu_test::StripBmp(50, 24));
        // These pictures are white, so anything drawn from them reads 0xFFFFFF in a captured
        // frame; the date test replaces d_002_001 with its own picture.
        for (int i = 0; i <= 14; ++i)
            WriteFile(menu_test::NumberedPath("obj\\d_002_%03d.bmp", i),
                      menu_test::SolidBmp(10, 16, 0xFFFFFF));
    }
    void Type(uint64_t frame, Kind kind, const char* utf8) {
        platform::InputEvent event;
        event.kind = kind;
        // The text goes in as Shift JIS, converted from the UTF-8 literal.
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
        // Slot k is written to save%02d with k + 1, so slot 0 goes to save01.sav.
        slot.SetFileName(menu_test::NumberedPath("save\\save%02d.sav", k + 1));
        slot.SetIntCount(1000);
        slot.SetStrCount(100);
        slot.Reset();
        // Int 150 set to 1 marks the slot as used; a slot read back with 0 there shows as empty.
        slot.Int(150) = 1;
        fill(slot);
        ASSERT_TRUE(slot.Save());
    }
    static CSaveLoadScene* Screen(CGame& game) {
        // Returns null whenever the current scene is not the save and load screen, so the
        // callbacks check before using it.
        return dynamic_cast<CSaveLoadScene*>(game.GetSceneManager().GetScene());
    }
    // The current play as the story leaves it: a counter, the second mark.
    static void SomePlay(CGame& game) {
        // These are the values the tests look for in the saved slot afterwards.
        game.GetPlayStore().Int(61) = 12;
        game.GetPlayStore().Int(62) = 1;
        game.GetPlayStore().Int(7) = 77;
    }
};

TEST_F(SaveLoadTest, SavingIntoAnEmptySlotTakesATypedComment) {
    // Frame 30 clicks empty row 2 and opens the comment entry. The Return at 41 only confirms the
    // composition, so the comment is the committed text, and the Return at 50 saves it.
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
    // states[i] is read after frame i + 1: the comment is being entered at 36 and 46, and the
    // screen is idle again by 56.
    EXPECT_EQ(states[35], CSaveLoadScene::kComment);
    EXPECT_EQ(states[45], CSaveLoadScene::kComment);
    EXPECT_EQ(states[55], CSaveLoadScene::kIdle);
    ASSERT_TRUE(std::filesystem::exists(SaveFile("image03.bmp")));
    RunBody([](CGame& game) {
        // A new screen reads every slot back from the files just written.
        CSaveLoadScene screen(&game, true, false);
        const CVariableStore& slot = screen.GetSlot(2);
        EXPECT_EQ(slot.Int(150), 1);
        EXPECT_EQ(slot.Int(151), 2024);
        EXPECT_EQ(slot.Int(61), 12);
        EXPECT_EQ(slot.Int(7), 77);
        EXPECT_EQ(slot.Str(50), platform::Utf8ToSjis("藍雨"));
        // Config value 16 takes the row just saved into; the failed-save test shows it stays
        // unchanged when a save fails.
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
    // The used slot raises the overwrite question. Answering no at 60 leaves slot 0 alone; the
    // second try at 110 and yes at 140 replace it.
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
        // The comment of the old save is carried into the new one.
        EXPECT_EQ(screen.GetSlot(0).Str(50), "old");
        EXPECT_EQ(screen.GetSlot(0).Int(7), 77);
    });
}

TEST_F(SaveLoadTest, AUsedDateHasTheSeparatorsOfTheEmptyOne) {
    // The empty row's date: red between the groups of digits, where its separators are.
    WriteFile("obj\\d_002_001.bmp", menu_test::Bmp(290, 18, [](int32_t x, int32_t) {
                  // Four red bands, at x 48 to 84, 108 to 144, 168 to 204 and 228 to 264, on a
                  // dark blue ground.
                  const bool gap = (x >= 48 && x < 84) || (x >= 108 && x < 144) ||
                                   (x >= 168 && x < 204) || (x >= 228 && x < 264);
                  return gap ? 0xFF0000u : 0x000080u;
              }));
    SeedSlot(0, [](CVariableStore& slot) {
        // Int 151 gets 2026, and Int 152 to 155 get 2026 - 2014 = 12 each.
        for (int i = 0; i < 5; ++i) slot.Int(151 + i) = 2026 - 2014 * (i > 0);
    });
    std::vector<uint32_t> seen;
    RunScenes(kSceneLoadInPlay, 30, [&](CGame&, uint64_t frame) {
        if (frame != 29) return;
        SIZE size{};
        const std::vector<uint8_t> rgb = m_Host.GetFrameRgb(&size);
        // The middle of each separator, then a year digit, on the first row's date line.
        for (int32_t x : {444, 504, 564, 624, 383}) {
            // The captured frame is packed RGB, three bytes per pixel, row by row, so pixel (x,
            // 110) starts at (110 x width + x) x 3.
            const size_t at = (size_t(110) * size_t(size.cx) + size_t(x)) * 3;
            seen.push_back(uint32_t(rgb[at]) << 16 | uint32_t(rgb[at + 1]) << 8 | rgb[at + 2]);
        }
    });
    EXPECT_EQ(seen, (std::vector<uint32_t>{0xFF0000, 0xFF0000, 0xFF0000, 0xFF0000, 0xFFFFFF}));
}

TEST_F(SaveLoadTest, LoadingReachesOnlyUsedSlotsAndEntersPlay) {
    SeedSlot(1, [](CVariableStore& slot) { slot.Int(7) = 42; });
    // Row 0 is empty and ignores the click; row 1 holds the seeded slot.
    ClickAt(30, Row(0).x, Row(0).y);  // empty: cannot be chosen
    ClickAt(40, Row(1).x, Row(1).y);
    int32_t loaded = -1;
    std::vector<int> ids = RunScenes(kSceneLoadFromTitle, 100, [&](CGame& game, uint64_t) {
        // The slot is in the current play while the screen fades out to the play scene.
        CSaveLoadScene* screen = Screen(game);
        // Read during kLeave, the slot's value is already in the play store before the play scene
        // starts.
        if (screen && screen->GetState() == CSaveLoadScene::kLeave)
            loaded = game.GetPlayStore().Int(7);
    });
    EXPECT_EQ(ids[35], kSceneLoadFromTitle);
    EXPECT_NE(FirstFrameOf(ids, kScenePlay), 0u);
    EXPECT_EQ(loaded, 42);
}

TEST_F(SaveLoadTest, DamagedFilesAreKeptAsideAndTheOtherSlotsWork) {
    for (int k : {0, 1}) SeedSlot(k, [k](CVariableStore& slot) { slot.Int(7) = 10 + k; });
    // save02.sav is slot 1's file, now unreadable, and image01.bmp is slot 0's thumbnail.
    m_Data.Write("save/save02.sav", Bytes("not a save file at all"));
    m_Data.Write("save/image01.bmp", Bytes("BM broken"));
    RunScenes(kSceneLoadFromTitle, 5, [](CGame& game, uint64_t frame) {
        if (frame != 3) return;
        CSaveLoadScene* screen = Screen(game);
        EXPECT_EQ(screen->GetSlot(0).Int(7), 10);   // its thumbnail is blank
        EXPECT_EQ(screen->GetSlot(1).Int(150), 0);  // shows as empty
    });
    // Both damaged files are renamed with .bad, so neither stays under its own name.
    EXPECT_TRUE(std::filesystem::exists(SaveFile("save02.sav.bad")));
    EXPECT_TRUE(std::filesystem::exists(SaveFile("image01.bmp.bad")));
    EXPECT_FALSE(std::filesystem::exists(SaveFile("image01.bmp")));
}

TEST_F(SaveLoadTest, AFailedSaveIsShownAndTheOldSaveStays) {
    SeedSlot(0, [](CVariableStore& slot) { slot.Int(7) = 5; });
    const auto before = m_Data.Read("save/save01.sav");
    // The slot's files cannot be replaced: where their new contents would be gathered first
    // stands a file.
    m_Data.Write("save/save01.sav.staged", Bytes("in the way"));
    // With the overwrite question turned off, this click saves straight away.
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
    // At frame 40 the failure is on screen, slot 0 in memory still holds 5, and the config's row
    // stays 1.
    EXPECT_EQ(inMemory, 5);
    EXPECT_EQ(lastSlot, 1);
    // Once the blocking file is gone, save01.sav still has the bytes it had before the attempt.
    std::filesystem::remove(SaveFile("save01.sav.staged"));
    EXPECT_EQ(m_Data.Read("save/save01.sav"), before);
}

// A slot's file or thumbnail that is there but out of reach (no rights, a FIFO, a symbolic
// link) may hold what the player still has: the save is refused and neither file of the
// pair changes, whichever of them is out of reach.
TEST_F(SaveLoadTest, AnyFileOfTheSlotOutOfReachStopsTheWholeSave) {
    enum EOutOfReach { kNoRights, kFifo, kLink };
    struct Case {
        const char* name;
        EOutOfReach how;
        std::vector<const char*> files;
    };
    const Case cases[] = {
        {"thumbnail of mode 000", kNoRights, {"image03.bmp"}},
        {"save file of mode 000", kNoRights, {"save03.sav"}},
        {"both of mode 000", kNoRights, {"save03.sav", "image03.bmp"}},
        {"thumbnail a FIFO", kFifo, {"image03.bmp"}},
        {"thumbnail a link", kLink, {"image03.bmp"}},
        {"save file a link", kLink, {"save03.sav"}},
    };
    const auto oldImage = menu_test::SolidBmp(145, 109, 0x336699);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from an empty save folder holding slot 2 and its 145 x 109 thumbnail.
        std::filesystem::remove_all(SaveFile(""));
        SeedSlot(2, [](CVariableStore& slot) { slot.Int(7) = 5; });
        m_Data.Write("save/image03.bmp", oldImage);
        const std::map<std::string, std::vector<uint8_t>> before = {
            {"save03.sav", m_Data.Read("save/save03.sav")}, {"image03.bmp", oldImage}};
        for (const char* file : c.files) {
            const std::string path = SaveFile(file);
            if (c.how == kNoRights) {
                // Mode 000 keeps the file in place but with no rights at all.
                chmod(path.c_str(), 0);
            } else if (c.how == kFifo) {
                std::filesystem::remove(path);
                ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
            } else {
                // The real file moves to the data folder's root, and the slot's name becomes a
                // symbolic link to it.
                std::filesystem::rename(path, m_Data.Path() + "/" + file);
                std::filesystem::create_symlink(m_Data.Path() + "/" + file, path);
            }
        }
        RunBody([](CGame& game) {
            ScopedOrdinaryFileRights rights;
            ASSERT_TRUE(rights.Holds());
            CVariableStore slot;
            slot.SetFileName(CSlotWriter::SlotFile(2));
            slot.SetIntCount(1000);
            slot.SetStrCount(100);
            (void)slot.Load();
            SomePlay(game);
            EXPECT_FALSE(CSlotWriter::Save(game, slot, 2));
        });
        for (const auto& [file, bytes] : before) {
            SCOPED_TRACE(file);
            const std::string path = SaveFile(file.c_str());
            const bool outOfReach =
                std::find(c.files.begin(), c.files.end(), file) != c.files.end();
            struct stat st {};
            ASSERT_EQ(lstat(path.c_str(), &st), 0);
            // A mode-000 file must still be mode 000; it then gets 0600 back so its bytes can be
            // compared.
            if (outOfReach && c.how == kNoRights) {
                EXPECT_EQ(st.st_mode & 0777, 0u);
                chmod(path.c_str(), 0600);
            }
            if (outOfReach && c.how == kFifo) {
                EXPECT_TRUE(S_ISFIFO(st.st_mode));
                // A FIFO has no bytes to compare, so it only has to still be a FIFO.
                continue;
            }
            EXPECT_EQ(S_ISLNK(st.st_mode), outOfReach && c.how == kLink);
            // A link's bytes are read from its target in the data folder's root.
            EXPECT_EQ(m_Data.Read(outOfReach && c.how == kLink ? file : "save/" + file), bytes);
        }
        std::vector<platform::DirectoryEntry> files;
        ASSERT_TRUE(platform::ListDirectory(SaveFile(""), files));
        // A refused save must leave no staged or committed file in the save folder.
        for (const platform::DirectoryEntry& entry : files)
            EXPECT_TRUE(entry.name.find(".staged") == std::string::npos &&
                        entry.name.find(".committed") == std::string::npos)
                << entry.name;
    }
}

}  // namespace
