#include <gtest/gtest.h>

#include "game/menus/sound_room_scene.h"
#include "game/scene_ids.h"
#include "scene/scene_manager.h"
#include "unit/menus/menu_fixture.h"

namespace {

using menu_test::MenuTest;

// Controls are 40 x 30 strips at their places; a point inside each.
constexpr POINT kPlay{426, 538};
constexpr POINT kStop{370, 538};
constexpr POINT kNext{482, 538};
// Entry buttons (100 x 20) of the heard entries: rows from y = 104, 24 apart.
constexpr POINT EntryRow(int row) {
    return POINT{40, 104 + 24 * row + 10};
}

class SoundRoomTest : public MenuTest {
protected:
    void SetUp() override {
        for (int i = 0; i <= 6; ++i)
            WriteFile(menu_test::NumberedPath("obj\\g_002_%03d.bmp", i),
                      i == 6 ? menu_test::StripBmp(12, 10, 3) : menu_test::StripBmp(40, 30));
        for (int i = 0; i <= 11; ++i)
            WriteFile(menu_test::NumberedPath("obj\\g_004_%03d.bmp", i),
                      menu_test::SolidBmp(8, 12, 0xFFFFFF));
        for (const char* name : {"obj\\s1.bmp", "obj\\s2.bmp", "obj\\s3.bmp"})
            WriteFile(name, menu_test::StripBmp(100, 20));
        // Entry 2 is never heard; the first line shows the comma form with a comment, the
        // second the blank-separated one.
        WriteFile("cfg\\soundview.txt",
                  "1,bgm\\a.ogg,obj\\s1.bmp,obj\\t1.bmp // first\n"
                  "2 bgm\\b.ogg obj\\s2.bmp obj\\t2.bmp\n"
                  "3,bgm\\c.ogg,obj\\s3.bmp,obj\\t3.bmp\n");
        WriteFile("bgm\\a.ogg", menu_test::Ogg(2.0, 440.0));
        WriteFile("bgm\\b.ogg", menu_test::Ogg(2.0, 550.0));
        WriteFile("bgm\\c.ogg", menu_test::Ogg(0.5, 660.0));
    }
    static void HearOneAndThree(CGame& game) {
        game.GetConfigStore().Int(31) = 1;
        game.GetConfigStore().Int(33) = 1;
    }
    static CSoundViewScene* Room(CGame& game) {
        return dynamic_cast<CSoundViewScene*>(game.GetSceneManager().GetScene());
    }
    struct Seen {
        int selected = -1;
        bool playing = false;
        std::string sound;
    };
    static Seen Look(CGame& game) {
        Seen seen;
        if (CSoundViewScene* room = Room(game)) {
            seen.selected = room->GetSelected();
            seen.playing = room->IsPlaying();
        }
        seen.sound = game.GetChannel(0).GetName();
        return seen;
    }
};

TEST_F(SoundRoomTest, OnlyHeardEntriesHaveButtons) {
    RunScenes(
        kSceneSoundRoom, 3,
        [&](CGame& game, uint64_t frame) {
            if (frame != 2) return;
            const auto& entries = Room(game)->GetEntries();
            ASSERT_EQ(entries.size(), 3u);
            EXPECT_TRUE(entries[0].unlocked);
            EXPECT_FALSE(entries[1].unlocked);
            EXPECT_EQ(entries[1].button, nullptr);
            EXPECT_EQ(entries[1].sound, "bgm\\b.ogg");
            EXPECT_EQ(entries[2].title, "obj\\t3.bmp");
            // The heard entries stand one below the other in file order.
            EXPECT_EQ(entries[2].button->GetPos(), (POINT{24, 128}));
        },
        HearOneAndThree);
}

TEST_F(SoundRoomTest, LeavingTakesTheWholeRoomOffTheTitle) {
    WriteFile("obj\\c_000_000.bmp", menu_test::SolidBmp(800, 600, 0xFFFFFF));
    m_Host.Inject(40, Key(VK_ESCAPE, true));
    m_Host.Inject(41, Key(VK_ESCAPE, false));
    std::vector<uint8_t> title, back;
    RunScenes(
        kSceneTitle, 90,
        [&](CGame& game, uint64_t frame) {
            if (frame == 5) {
                title = m_Host.GetFrameRgb();
                game.GetSceneManager().CallScene(kSceneSoundRoom);
            }
            if (frame == 89) back = m_Host.GetFrameRgb();
        },
        HearOneAndThree);
    // The room's black bottom and its controls are gone with it: the title shows as before.
    ASSERT_FALSE(title.empty());
    EXPECT_TRUE(back == title) << "the title differs after the sound room";
}

TEST_F(SoundRoomTest, TheTimeShowsZeroWhileNothingPlays) {
    WriteFile("obj\\g_004_000.bmp", menu_test::SolidBmp(8, 12, 0xFF0000));
    WriteFile("obj\\g_004_001.bmp", menu_test::SolidBmp(8, 12, 0x0000FF));
    ClickAt(10, EntryRow(0).x, EntryRow(0).y);
    ClickAt(20, kPlay.x, kPlay.y);
    ClickAt(110, kStop.x, kStop.y);
    std::vector<uint32_t> secondsOnes;  // the colour of the last digit, each frame
    RunScenes(
        kSceneSoundRoom, 130,
        [&](CGame&, uint64_t) {
            SIZE size{};
            const std::vector<uint8_t> rgb = m_Host.GetFrameRgb(&size);
            const size_t at = (size_t(535) * size_t(size.cx) + 245) * 3;
            secondsOnes.push_back(uint32_t(rgb[at]) << 16 | uint32_t(rgb[at + 1]) << 8 |
                                  rgb[at + 2]);
        },
        HearOneAndThree);
    EXPECT_EQ(secondsOnes[5], 0xFF0000u);    // 00:00 before anything plays
    EXPECT_EQ(secondsOnes[100], 0x0000FFu);  // 00:01 a second and a half into the track
    EXPECT_EQ(secondsOnes[125], 0xFF0000u);  // stopped: 00:00 again
}

TEST_F(SoundRoomTest, PlaysSkipsLockedEntriesAndStops) {
    ClickAt(10, EntryRow(0).x, EntryRow(0).y);
    ClickAt(20, kPlay.x, kPlay.y);
    ClickAt(40, kNext.x, kNext.y);  // entry 2 was never heard: on to entry 3
    ClickAt(60, kStop.x, kStop.y);
    std::vector<Seen> seen;
    RunScenes(
        kSceneSoundRoom, 80, [&](CGame& game, uint64_t) { seen.push_back(Look(game)); },
        HearOneAndThree);
    EXPECT_EQ(seen[15].selected, 0);
    EXPECT_FALSE(seen[15].playing);
    EXPECT_TRUE(seen[35].playing);
    EXPECT_EQ(seen[35].sound, "bgm\\a.ogg");
    EXPECT_TRUE(seen[55].playing);
    EXPECT_EQ(seen[55].selected, 2);
    EXPECT_EQ(seen[55].sound, "bgm\\c.ogg");
    EXPECT_FALSE(seen[79].playing);
}

TEST_F(SoundRoomTest, AFinishedTrackIsFollowedByTheNextHeardOne) {
    ClickAt(10, EntryRow(1).x, EntryRow(1).y);  // entry 3, half a second long
    ClickAt(20, kPlay.x, kPlay.y);
    std::vector<Seen> seen;
    RunScenes(
        kSceneSoundRoom, 120, [&](CGame& game, uint64_t) { seen.push_back(Look(game)); },
        HearOneAndThree);
    EXPECT_EQ(seen[40].sound, "bgm\\c.ogg");
    EXPECT_TRUE(seen[119].playing);
    EXPECT_EQ(seen[119].selected, 0);  // wrapped around to entry 1
    EXPECT_EQ(seen[119].sound, "bgm\\a.ogg");
}

TEST_F(SoundRoomTest, KnobSetsTheMusicVolumeInStepsOfTen) {
    // The knob (12 pixels wide) at 80 stands at x 636; dragged to the last step (x 660) and
    // past it the volume stays 100; then back to the fourth step, 30.
    m_Host.Inject(10, Button(0, true, 640, 540));
    m_Host.Inject(12, Move(665, 540));
    m_Host.Inject(13, Move(700, 540));
    m_Host.Inject(14, Move(580, 540));
    m_Host.Inject(16, Button(0, false, 580, 540));
    std::vector<int32_t> volumes;
    RunScenes(kSceneSoundRoom, 20,
              [&](CGame& game, uint64_t) { volumes.push_back(game.GetConfigStore().Int(6)); });
    EXPECT_EQ(volumes[9], 80);
    EXPECT_EQ(volumes[12], 100);
    EXPECT_EQ(volumes[13], 100);
    EXPECT_EQ(volumes[19], 30);
}

}  // namespace
