/*
 * Drives the stage's picture layers and sound channels through a play-sized variable store, and
 * checks that each change is mirrored into fixed store slots so that Restore on a fresh object can
 * rebuild the stage from a copied store. Layer changes are queued until Transition composites
 * them, while sound settings reach the channel at once. PlayData registers the pictures and sounds
 * the stage may load, and unknown names stand for missing files. A last test checks how speaker
 * groups follow from voice file names.
 */
#include <gtest/gtest.h>

#include "game/game_sound.h"
#include "game/play/stage_layers.h"
#include "game/play/stage_sound.h"
#include "script/variable_store.h"
#include "unit/game/play_data.h"

namespace {

using play_test::PlayData;

// Sized as the play store, with 1000 integers and 100 strings, which is enough for every slot the
// tests below touch, up to Int(172) and Str(22).
CVariableStore PlayStore() {
    CVariableStore store;
    store.SetIntCount(1000);
    store.SetStrCount(100);
    return store;
}

class StageLayersTest : public ::testing::Test {
protected:
    // m_Store is declared before m_Layers, so it is built first and the layers can keep a
    // reference to it. The stage is 800 by 600, the size the character positions below are worked
    // from. The background fills the stage and the character picture is 200 by 500.
    StageLayersTest() : m_Store(PlayStore()), m_Layers(m_Store, 800, 600) {
        m_Data.Picture("bg\\room.bmp", 800, 600, 0x336699);
        m_Data.Picture("ch\\aya.bmp", 200, 500, 0xFF0000);
    }
    // Reads the layer as the compositor shows it, which changes only at a Transition.
    const CSprite& Layer(int i) { return m_Layers.GetCompositor().GetLayer(i); }

    PlayData m_Data;
    CVariableStore m_Store;
    CStageLayers m_Layers;
};

TEST_F(StageLayersTest, ChangesAreMirroredAtOnceAndShownAtTheNextTransition) {
    m_Layers.SetLayerImage(0, "bg\\room.bmp");
    m_Layers.SetLayerImage(2, "ch\\aya.bmp");
    // Each layer keeps a used flag in Int(100 + layer) and its picture name in Str(2 + layer), and
    // both are written as soon as the image is set.
    EXPECT_EQ(m_Store.Int(100), 1);
    EXPECT_EQ(m_Store.Int(102), 1);
    EXPECT_EQ(m_Store.Str(2), "bg\\room.bmp");
    EXPECT_EQ(m_Store.Str(4), "ch\\aya.bmp");
    EXPECT_FALSE(Layer(0).IsValid());  // queued only
    m_Layers.Transition(0, 0);
    EXPECT_TRUE(Layer(0).IsValid());
    EXPECT_FALSE(m_Layers.IsTransitionBusy());
    // Clearing empties the slots at once but, like setting, leaves the shown layer alone until the
    // next Transition.
    m_Layers.ClearLayer(2);
    EXPECT_EQ(m_Store.Int(102), 0);
    EXPECT_EQ(m_Store.Str(4), "");
    EXPECT_TRUE(Layer(2).IsValid());
    // With a duration of 20 the transition is still running afterwards, yet the cleared layer is
    // already gone from the compositor; Transition(0, 0) above finished at once.
    m_Layers.Transition(1, 20);
    EXPECT_TRUE(m_Layers.IsTransitionBusy());
    EXPECT_FALSE(Layer(2).IsValid());
}

TEST_F(StageLayersTest, CharactersArePlacedByPosition) {
    // Layer 1 is the centre, 2 a quarter of the width to the left, 3 to the right.
    const int32_t expected[] = {0, 300, 100, 500};
    for (int layer = 1; layer < 4; ++layer) m_Layers.SetLayerImage(layer, "ch\\aya.bmp");
    m_Layers.Transition(0, 0);
    for (int layer = 1; layer < 4; ++layer) {
        EXPECT_EQ(Layer(layer).GetPos(), (POINT{expected[layer], 0})) << layer;
    }
}

TEST_F(StageLayersTest, MissingPictureLeavesTheLayerEmptyButRemembered) {
    // The slots still record the name, so the layer is remembered while nothing is drawn.
    m_Layers.SetLayerImage(1, "ch\\nobody.bmp");
    m_Layers.Transition(0, 0);
    EXPECT_FALSE(Layer(1).IsValid());
    EXPECT_EQ(m_Store.Int(101), 1);
    m_Layers.SetLayerImage(7, "ch\\aya.bmp");  // no such layer: ignored
    // Layer 7 writes no slot, so Int(107) stays 0.
    EXPECT_EQ(m_Store.Int(107), 0);
}

TEST_F(StageLayersTest, RestoreRebuildsFromTheStoreAndResetForgets) {
    // Writes the slots as a loaded save would: layer 0 unused with a colour in Int(104) that
    // Restore turns into a fill, layer 1 with a picture, and Int(105) switching the overlay on.
    m_Store.Int(100) = 0;
    m_Store.Int(104) = 0x00FF00;
    m_Store.Int(101) = 1;
    m_Store.Str(3) = "ch\\aya.bmp";
    m_Store.Int(105) = 1;
    // Restore applies the store straight away and leaves no transition running.
    m_Layers.Restore();
    EXPECT_TRUE(m_Layers.GetCompositor().IsFilled());
    EXPECT_EQ(m_Layers.GetCompositor().GetFillColor(), 0x00FF00u);
    EXPECT_TRUE(Layer(1).IsValid());
    EXPECT_TRUE(m_Layers.GetCompositor().IsOverlayOn());
    EXPECT_FALSE(m_Layers.IsTransitionBusy());
    // Reset zeroes every slot from Int(100) to Int(105) and the layer names, and empties the
    // compositor.
    m_Layers.Reset();
    for (int i = 100; i <= 105; ++i) EXPECT_EQ(m_Store.Int(i), 0) << i;
    EXPECT_EQ(m_Store.Str(3), "");
    EXPECT_FALSE(Layer(1).IsValid());
    EXPECT_FALSE(m_Layers.GetCompositor().IsOverlayOn());
}

class StageSoundTest : public ::testing::Test {
protected:
    StageSoundTest() : m_Store(PlayStore()) {
        m_Data.Sound("bgm\\theme.wav", 400);
        m_Data.Sound("se\\door.wav", 200);
        m_Sound = std::make_unique<CStageSound>(m_Store, Window(), nullptr);
        // In every case below, a channel volume reaches the channel as volume times master over
        // ten: 100 at music master 80 gives 800, and 50 at sound master 100 gives 500.
        m_Sound->SetMusicMaster(80);
        m_Sound->SetSoundMaster(100);
        m_Sound->SetVoiceMaster(100);
    }
    // Only the address of m_WindowTag is used, as a handle shared by the device owner and every
    // stage the tests build.
    WindowHandle Window() { return reinterpret_cast<WindowHandle>(&m_WindowTag); }

    PlayData m_Data;
    char m_WindowTag = 0;
    // m_WindowTag comes before m_Device and m_Sound comes last, so the stage is destroyed before
    // the store and the device it was built with.
    CSoundDeviceOwner m_Device{Window()};
    CVariableStore m_Store;
    std::unique_ptr<CStageSound> m_Sound;
};

TEST_F(StageSoundTest, LoopingChannelsSetTheirBitAndStoppingClearsIt) {
    ASSERT_TRUE(m_Sound->Load(12, "se\\door.wav"));
    m_Sound->SetVolume(12, 50);
    m_Sound->SetPan(12, -30);
    m_Sound->Play(12, 0);
    // Channel 12 is bit 2 of Int(107), while channels 0, 1 and 2 are bits of Int(106). Volume goes
    // to Int(110 + channel), pan to Int(160 + channel) and the name to Str(10 + channel).
    EXPECT_EQ(m_Store.Int(107), 1 << 2);
    EXPECT_EQ(m_Store.Int(122), 50);
    EXPECT_EQ(m_Store.Int(172), -30);
    EXPECT_EQ(m_Store.Str(22), "se\\door.wav");
    EXPECT_EQ(m_Sound->GetChannel(12)->GetVolume(), 500);
    EXPECT_TRUE(m_Sound->IsPlaying(12));
    m_Sound->Stop(12);
    EXPECT_EQ(m_Store.Int(107), 0);
    // Played once: no bit.
    m_Sound->Play(12, 1);
    EXPECT_EQ(m_Store.Int(107), 0);
    // Stopping clears only the loop bit, and the sound stays loaded.
    EXPECT_TRUE(m_Sound->IsLoaded(12));
}

TEST_F(StageSoundTest, MasterVolumesScaleTheirGroupOnlyWhenChanged) {
    ASSERT_TRUE(m_Sound->Load(0, "bgm\\theme.wav"));
    m_Sound->SetVolume(0, 100);
    m_Sound->Play(0, 0);
    EXPECT_EQ(m_Sound->GetChannel(0)->GetVolume(), 800);
    m_Sound->GetChannel(0)->SetVolume(123);  // changed behind the stage's back
    m_Sound->SetMusicMaster(80);             // the same master: nothing is sent
    EXPECT_EQ(m_Sound->GetChannel(0)->GetVolume(), 123);
    // A new master is sent to the channel: 100 at master 50 gives 500, replacing the value set
    // behind the stage's back.
    m_Sound->SetMusicMaster(50);
    EXPECT_EQ(m_Sound->GetChannel(0)->GetVolume(), 500);
}

TEST_F(StageSoundTest, RestoreResumesLoopingChannelsOnly) {
    ASSERT_TRUE(m_Sound->Load(0, "bgm\\theme.wav"));
    m_Sound->SetVolume(0, 100);
    m_Sound->Play(0, 0);
    ASSERT_TRUE(m_Sound->Load(10, "se\\door.wav"));
    m_Sound->SetVolume(10, 70);
    m_Sound->Play(10, 1);
    // A save taken now, loaded into a fresh stage.
    CVariableStore saved = m_Store;
    // The old stage is released before a new one is built on the same window handle.
    m_Sound.reset();
    CVariableStore restored = PlayStore();
    // Assigning saved over a play-sized store brings in its slots, including the loop bits and
    // volumes.
    restored = saved;
    CStageSound sound(restored, Window(), nullptr);
    sound.Restore();
    EXPECT_TRUE(sound.IsLoaded(0));
    EXPECT_TRUE(sound.IsPlaying(0));
    // Only channel 0 had a loop bit, so only it is reloaded and played. Channel 10 was played
    // once, and its volume slot survives in the store even though the channel is not loaded.
    EXPECT_EQ(restored.Int(106), 1);
    EXPECT_FALSE(sound.IsLoaded(10));
    EXPECT_FALSE(sound.IsPlaying(10));
    EXPECT_EQ(restored.Int(120), 70);
}

TEST_F(StageSoundTest, AMissingSoundIsRememberedSilentlyAndALaterRestoreFindsIt) {
    // Load reports failure, yet the channel still counts as loaded and keeps the name, as the
    // checks below show.
    EXPECT_FALSE(m_Sound->Load(1, "bgm\\late.wav"));
    m_Sound->SetVolume(1, 60);
    m_Sound->Play(1, 0);
    // Mirrored as written, so a save made now names the looping sound; nothing plays.
    EXPECT_EQ(m_Store.Int(106), 1 << 1);
    EXPECT_EQ(m_Store.Str(11), "bgm\\late.wav");
    EXPECT_TRUE(m_Sound->IsLoaded(1));
    EXPECT_FALSE(m_Sound->IsPlaying(1));
    // The file is there by the time that save is loaded: the channel plays it.
    m_Data.Sound("bgm\\late.wav", 400);
    CVariableStore restored = m_Store;
    // The copy is taken from the live store, so it holds the slots of the silent looping channel.
    m_Sound.reset();
    CStageSound sound(restored, Window(), nullptr);
    sound.Restore();
    EXPECT_TRUE(sound.IsPlaying(1));
    EXPECT_EQ(restored.Int(106), 1 << 1);
    // Stopping the silent channel clears its bit like any other.
    EXPECT_FALSE(sound.Load(2, "bgm\\missing.wav"));
    sound.Play(2, 0);
    EXPECT_EQ(restored.Int(106), (1 << 1) | (1 << 2));
    sound.Stop(2);
    EXPECT_EQ(restored.Int(106), 1 << 1);
}

TEST_F(StageSoundTest, BadChannelsChangeNothing) {
    // Channels 30 and -1 are out of range: Load fails, Play does nothing, and there is no channel
    // object for 30.
    EXPECT_FALSE(m_Sound->Load(30, "bgm\\theme.wav"));
    EXPECT_FALSE(m_Sound->Load(-1, "bgm\\theme.wav"));
    m_Sound->Play(-1, 0);
    EXPECT_EQ(m_Sound->GetChannel(30), nullptr);
}

TEST(SpeakerGroup, ComesFromTheVoiceFileName) {
    // A voice file name and the speaker group expected for it.
    struct Case {
        const char* name;
        int group;
    };
    // The prefixes atu, kon, ser and rui give groups 0 to 3, with or without a directory and an
    // extension. An unknown or shortened prefix, a capital letter or an empty name gives -1.
    const Case cases[] = {
        {"atu_001.ogg", 0},     {"kon", 1},        {"ser01.ogg", 2},    {"voice\\rui_1.ogg", 3},
        {"voice\\xyz.ogg", -1}, {"voice\\ko", -1}, {"Atu_001.ogg", -1}, {"", -1}};
    for (const Case& c : cases) EXPECT_EQ(SpeakerGroupOf(c.name), c.group) << c.name;
}

}  // namespace
