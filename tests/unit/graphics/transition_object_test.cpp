/*
 * Tests a panel sprite's placement, alpha and open/close hooks, and a transition object that
 * freezes a draw list's picture and mixes it into the list's new one. TestPanel records each hook
 * by name and counts framesLeft down on every _Opening or _Closing call, so an animation ends when
 * the count reaches zero. The transition test draws a red box, starts a crossfade, turns the box
 * blue, then checks the mixed pixel and the final one.
 */
#include "graphics/transition_object.h"

#include <gtest/gtest.h>

#include <vector>

#include "graphics/blend_tables.h"
#include "graphics/box_object.h"
#include "graphics/transition_panel.h"
#include "unit/app/host_fixture.h"

namespace {

// Surfaces are made at the desktop depth (32 bits) of the headless host.
class TransitionObjects : public HostFixture {};

// A panel that records its hooks and finishes its animations after a few frames.
class TestPanel : public CPanelSprite {
public:
    std::vector<const char*> calls;
    // _Opening and _Closing share this count and each call takes one off, so the test sets it
    // again before Close.
    int framesLeft = 2;

protected:
    void _OnOpen() override { calls.push_back("open"); }
    void _OnClose() override { calls.push_back("close"); }
    bool _Opening() override { return --framesLeft <= 0; }
    bool _Closing() override { return --framesLeft <= 0; }
    void _OnOpened() override { calls.push_back("opened"); }
    void _OnClosed() override { calls.push_back("closed"); }
};

TEST_F(TransitionObjects, PanelPlacementAlphaAndStates) {
    TestPanel panel;
    ASSERT_TRUE(panel.Create(40, 30));
    panel.SetOffsetRect(-5, -5, 45, 35);
    panel.SetPos(100, 200);
    // The destination is the position plus the offset rect: 100 - 5 = 95, 200 - 5 = 195, 100 + 45
    // = 145 and 200 + 35 = 235.
    EXPECT_EQ(panel.GetDestRect(), (RECT{95, 195, 145, 235}));
    panel.SetOffset(0, 0);  // keeps the offset's size
    EXPECT_EQ(panel.GetDestRect(), (RECT{100, 200, 150, 240}));

    struct AlphaCase {
        int set, stored;
    } alphas[] = {{-5, 0}, {0, 0}, {254, 254}, {255, 256}, {1000, 256}, {128, 128}};
    panel.SetAlpha(128);
    for (const AlphaCase& c : alphas) {
        panel.SetPanelAlpha(c.set);
        EXPECT_EQ(panel.GetPanelAlpha(), c.stored) << c.set;
        EXPECT_EQ(panel.GetAlpha(), c.stored * 128 / 256) << c.set;
    }

    panel.Open();
    EXPECT_TRUE(panel.IsOpening());
    // framesLeft goes from 2 to 1 and the panel is still opening. The next Update takes it to 0
    // and runs _OnOpened.
    panel.Update();
    EXPECT_TRUE(panel.IsBusy());
    panel.Update();
    EXPECT_FALSE(panel.IsBusy());
    panel.framesLeft = 5;
    panel.Close();
    EXPECT_TRUE(panel.IsClosing());
    // Five frames are still left, yet the recorded calls show that Stop ends the closing and still
    // runs _OnClosed.
    panel.Stop();
    EXPECT_EQ(panel.calls, (std::vector<const char*>{"open", "opened", "close", "closed"}));
}

TEST_F(TransitionObjects, TransitionObjectMixesOldAndNewPictures) {
    CBoxObject box;
    box.SetRect(0, 0, 16, 16);
    // A COLORREF holds red in its low byte, while the pixel read back holds it in its high byte,
    // as 0xFF0000.
    box.SetColor(0x0000FF);  // red
    CDrawList list;
    list.Add(&box, 0);
    CSurface target;
    target.SetAutoRestore(false);
    ASSERT_TRUE(target.Create(16, 16, 32));

    CTransitionObject transition;
    EXPECT_FALSE(transition.IsValid());
    transition.SetObject(&list, 16, 16);
    transition.Draw(&target, 0, 0, 16, 16);
    EXPECT_EQ(target.GetPixel(5, 5), 0xFF0000u);

    transition.Start(1, 4);  // starting runs one Update: progress 256
    ASSERT_TRUE(transition.IsActive());
    EXPECT_EQ(transition.GetTween().GetValue(), 256);
    box.SetColor(0xFF0000);  // the new picture is blue
    EXPECT_EQ(transition.GetDirtyCount(), 1);
    EXPECT_EQ(transition.GetDirtyRect(0), (RECT{0, 0, 16, 16}));
    transition.Draw(&target, 0, 0, 16, 16);
    const auto& t8 = GetBlendTables().t8;
    // Progress 256 of 1024 is alpha 64. Blue, the low byte, gets t8[64][255] and red, the high
    // byte, gets t8[191][255].
    EXPECT_EQ(target.GetPixel(5, 5), COLORVALUE(t8[255 - 64][255]) << 16 | t8[64][255]);

    for (int frame = 0; frame < 3 && transition.IsActive(); ++frame) {
        transition.Update();
        transition.Draw(&target, 0, 0, 16, 16);
    }
    // Finished: the list was marked whole and drew itself again.
    EXPECT_FALSE(transition.IsActive());
    // The loop allows three more Updates, which take progress to 1024. The box is then drawn in
    // plain blue, 0x0000FF.
    EXPECT_EQ(target.GetPixel(5, 5), 0x0000FFu);
}

}  // namespace
