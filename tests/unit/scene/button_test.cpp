/*
 * Drives single buttons of three kinds, the plain push button, the toggle button and the
 * auto-releasing button, through scripted frames of mouse input. After each frame it checks the
 * state, the drawn cell and the listener reports. States are numbered 0 to 4: normal, hover,
 * pressed, 3 and disabled, where 3 is what the toggle shows when it is selected and under the
 * cursor. By default each state draws the row of the same number from a one-column strip of five
 * cells. Further tests cover alpha clamping, rectangle, pixel and clip hit testing, busy counts,
 * state-change hooks that run over several frames, and which state changes are reported.
 */
#include "scene/button.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "button_fixture.h"
#include "graphics/dirty_surface.h"
#include "graphics/draw_list.h"
#include "scene/button_auto.h"
#include "scene/button_toggle.h"

namespace button_test {
namespace {

using Log = std::vector<std::string>;

// The button sits at (100, 100) and covers 20 x 10 pixels.
constexpr int32_t kX = 100, kY = 100;
constexpr int32_t kInX = 105, kInY = 105;
// (0, 0) lies outside the button's 20 x 10 area.
constexpr int32_t kOutX = 0, kOutY = 0;

// One frame of mouse input and what must follow from it.
struct Step {
    bool over;
    bool down;
    // The state expected after the frame.
    int state;
    // The listener reports expected from that frame, in order.
    Log calls;
};

class ButtonKindsTest : public ButtonTest {
protected:
    void SetUp() override { ASSERT_TRUE(MakeStrip(m_Strip)); }

    // Attaches the strip, places the button and listens to it.
    void Prepare(CButton& button) {
        ASSERT_TRUE(button.AttachImage(&m_Strip, 1, 5));
        button.SetPos(kX, kY);
        button.SetListener(&m_Listener);
    }
    // Each step is one HandleMouse call at (105, 105) or (0, 0), followed by checks of the state
    // and of the log since the previous step. The step index is printed so that a failing step can
    // be found.
    void Run(CButton& button, const std::vector<Step>& steps) {
        for (size_t i = 0; i < steps.size(); ++i) {
            const Step& step = steps[i];
            button.HandleMouse(step.over ? kInX : kOutX, step.over ? kInY : kOutY, step.down);
            EXPECT_EQ(button.GetState(), step.state) << "step " << i;
            EXPECT_EQ(TakeLog(), step.calls) << "step " << i;
        }
    }
    // This is the source rectangle inside the strip, so its row shows which state's cell is drawn.
    RECT ShownCell(const CButton& button) const { return button.GetSprite().GetAbsSrcRect(); }

    CSurface m_Strip;
    RecordingListener m_Listener{m_Log};
};

TEST_F(ButtonKindsTest, AttachSetsDefaultsAndPlacesTheSprite) {
    CButton button;
    button.SetListener(&m_Listener);
    button.SetPos(7, 7);
    ASSERT_TRUE(button.AttachImage(&m_Strip, 1, 5));
    // AttachImage resets the listener and position that were set before it.
    EXPECT_EQ(button.GetListener(), nullptr);
    EXPECT_EQ(button.GetPos(), (POINT{0, 0}));
    EXPECT_EQ(button.GetAlpha(), 256);
    EXPECT_EQ(button.GetSize(), (SIZE{kCellW, kCellH}));
    EXPECT_EQ(button.GetState(), CButton::kNormal);
    EXPECT_EQ(button.GetSprite().GetDestRect(), (RECT{0, 0, kCellW, kCellH}));
    EXPECT_EQ(ShownCell(button), (RECT{0, 0, kCellW, kCellH}));
    // By default state n draws column 0, row n.
    for (int state = 0; state < 5; ++state) {
        int column = -1, row = -1;
        button.GetStateCell(state, column, row);
        EXPECT_EQ(column, 0);
        EXPECT_EQ(row, state);
    }

    button.SetPos(30, 40);
    EXPECT_EQ(button.GetSprite().GetDestRect(), (RECT{30, 40, 50, 50}));
    // SetRect takes offsets from the position. Left -2 and top -3 move the corner from (30, 40) to
    // (28, 37), and right 22 and bottom 13 give (52, 53), while GetPos stays (30, 40).
    button.SetRect(-2, -3, 22, 13);
    EXPECT_EQ(button.GetSprite().GetDestRect(), (RECT{28, 37, 52, 53}));
    EXPECT_EQ(button.GetPos(), (POINT{30, 40}));
    // This is the cell-sized rectangle moved by (5, 5): (35, 45) to (55, 55).
    button.SetRectFromSize(5, 5);
    EXPECT_EQ(button.GetSprite().GetDestRect(), (RECT{35, 45, 55, 55}));
}

TEST_F(ButtonKindsTest, AlphaIsClampedAndScaledByTheFactor) {
    CButton button;
    Prepare(button);
    const struct {
        int given, stored;
    } cases[] = {{-5, 0}, {0, 0}, {128, 128}, {254, 254}, {255, 256}, {999, 256}};
    // Values below 0 become 0, and 255 or above becomes 256, so 254 is the highest value kept as
    // given.
    for (const auto& c : cases) {
        button.SetAlpha(c.given);
        EXPECT_EQ(button.GetAlpha(), c.stored) << c.given;
        EXPECT_EQ(button.GetSprite().GetAlpha(), c.stored) << c.given;
    }
    // The factor scales only the sprite's alpha: 256 x 128 / 256 = 128, then 64 x 128 / 256 = 32,
    // while GetAlpha keeps 64.
    button.SetAlphaFactor(128);
    EXPECT_EQ(button.GetSprite().GetAlpha(), 128);
    button.SetAlpha(64);
    EXPECT_EQ(button.GetAlpha(), 64);
    EXPECT_EQ(button.GetSprite().GetAlpha(), 32);
    // Showing a state's look puts the factor back to full.
    button.SetStateNow(CButton::kHover);
    EXPECT_EQ(button.GetAlphaFactor(), 256);
    EXPECT_EQ(button.GetSprite().GetAlpha(), 64);
}

TEST_F(ButtonKindsTest, EachStateDrawsItsOwnCell) {
    CButton button;
    Prepare(button);
    // Pressed now points at row 4, so pressed and disabled draw the same colour.
    button.SetStateCell(CButton::kPressed, 0, 4);
    button.SetStateCell(9, 0, 1);  // no such state: ignored
    int column = -1, row = -1;
    // A state that does not exist gives row 0.
    button.GetStateCell(9, column, row);
    EXPECT_EQ(row, 0);

    CDirtySurface target;
    ASSERT_TRUE(target.Create(200, 200, 32));
    const struct {
        int state;
        COLORVALUE look;
    } cases[] = {{CButton::kHover, LookColor(1)},
                 {CButton::kPressed, LookColor(4)},
                 {CButton::kDisabled, LookColor(4)},
                 {CButton::kNormal, LookColor(0)}};
    for (const auto& c : cases) {
        button.SetStateNow(c.state);
        // A draw over the whole target paints the current cell and leaves no dirty rectangles.
        button.Draw(&target, 0, 0, 200, 200);
        EXPECT_EQ(target.GetPixel(kInX, kInY), c.look) << c.state;
        EXPECT_EQ(button.GetDirtyCount(), 0);
    }
    // The loop ends on normal, so row 0 is shown again.
    EXPECT_EQ(ShownCell(button), (RECT{0, 0, kCellW, kCellH}));
}

TEST_F(ButtonKindsTest, PushButtonStaysPressedUntilTheSceneReleasesIt) {
    CButton button;
    Prepare(button);
    Run(button, {
                    {false, false, 0, {}},
                    {true, false, 1, {"hovered"}},
                    {true, true, 2, {"pressed"}},
                    {false, true, 2, {}},   // moved off while held
                    {false, false, 2, {}},  // released elsewhere
                    {true, false, 2, {}},   // back over: no second notification
                    {true, true, 2, {}},
                });
    // Only the scene ends the press, and SetStateNotify reports it as a release.
    button.SetStateNotify(CButton::kNormal);
    EXPECT_EQ(TakeLog(), (Log{"released"}));
    // A press straight from normal (the cursor arrived with the button down).
    Run(button, {{true, true, 2, {"pressed"}}});
    // Row 2 is the pressed cell.
    EXPECT_EQ(ShownCell(button), (RECT{0, 2 * kCellH, kCellW, 3 * kCellH}));
}

TEST_F(ButtonKindsTest, DisabledOrBusyButtonIgnoresTheMouse) {
    CButton button;
    Prepare(button);
    button.SetStateNow(CButton::kDisabled);
    // A disabled button does not leave state 4 for hover, press or leave frames, and it reports
    // nothing.
    Run(button, {{true, false, 4, {}}, {true, true, 4, {}}, {false, false, 4, {}}});

    button.SetStateNow(CButton::kNormal);
    // SetBusy(2) ignores the mouse until two Updates have counted down; after the first Update it
    // is still busy.
    button.SetBusy(2);
    Run(button, {{true, true, 0, {}}});
    button.Update();
    Run(button, {{true, true, 0, {}}});
    button.Update();
    EXPECT_TRUE(button.IsReady());
    // Once ready, the same hover frame takes effect.
    Run(button, {{true, false, 1, {"hovered"}}});

    // Busy 0 means "until cleared".
    button.SetBusy(0);
    for (int i = 0; i < 100; ++i) button.Update();
    EXPECT_FALSE(button.IsReady());
    // While busy, the button keeps hover even though the cursor has left.
    Run(button, {{false, false, 1, {}}});
    button.ClearBusy();
    // After ClearBusy the same frame returns it to normal.
    Run(button, {{false, false, 0, {}}});
}

TEST_F(ButtonKindsTest, ToggleFlipsOncePerClick) {
    CToggleButton button;
    Prepare(button);
    // A press flips the selection once. From hover it goes to 3 and reports a press, holding the
    // button down does nothing more, and the next press after a release goes back to hover and
    // reports a release. A selected button shows 2 without the cursor and 3 with it, and only the
    // move from 2 to 3 is reported, as a hover.
    Run(button, {
                    {true, false, 1, {"hovered"}},
                    {true, true, 3, {"pressed"}},
                    {true, true, 3, {}},  // held: no flip per frame
                    {true, false, 3, {}},
                    {true, true, 1, {"released"}},
                    {true, false, 1, {}},
                    {true, true, 3, {"pressed"}},
                    {false, false, 2, {}},  // selected, cursor gone
                    {true, false, 3, {"hovered"}},
                    {false, false, 2, {}},
                    {true, true, 1, {"released"}},
                    {false, false, 0, {}},
                });
}

TEST_F(ButtonKindsTest, AutoButtonReleasesOnlyAfterItWasDrawnPressed) {
    CDirtySurface target;
    ASSERT_TRUE(target.Create(200, 200, 32));
    CAutoButton button;
    Prepare(button);
    // With delay 0 the release comes on the first Update after the pressed look has been drawn.
    button.SetReleaseDelay(0);
    Run(button, {{true, true, 2, {"pressed"}}});
    // With the dirty list emptied, the non-zero count after the Updates shows that they ask for
    // the pressed look themselves, and without a draw the button stays pressed however many
    // Updates pass.
    button.GetSprite().GetDirtyList().Clear();
    for (int i = 0; i < 3; ++i) button.Update();
    EXPECT_EQ(button.GetState(), CButton::kPressed);
    EXPECT_GT(button.GetDirtyCount(), 0) << "the pressed look must be asked for";
    button.Draw(&target, 0, 0, 200, 200);
    // The cursor is still over the button, so the release leads to hover.
    button.Update();
    EXPECT_EQ(button.GetState(), CButton::kHover);
    EXPECT_EQ(TakeLog(), (Log{"released"}));

    // The cursor left while it was pressed: back to normal.
    Run(button, {{true, true, 2, {"pressed"}}, {false, false, 2, {}}});
    // A draw with an empty area still lets the next Update release the button, and since the
    // cursor left, it returns to normal.
    button.Draw(&target, 0, 0, 0, 0);
    button.Update();
    EXPECT_EQ(button.GetState(), CButton::kNormal);
    EXPECT_EQ(TakeLog(), (Log{"released"}));

    // With a delay of 2 frames the release comes with the second update.
    button.SetReleaseDelay(2);
    Run(button, {{true, true, 2, {"pressed"}}});
    button.Draw(&target, 0, 0, 0, 0);
    // With delay 2, the first Update after the draw keeps the button pressed and the second one
    // releases it.
    button.Update();
    EXPECT_EQ(button.GetState(), CButton::kPressed);
    button.Update();
    EXPECT_EQ(button.GetState(), CButton::kHover);
    EXPECT_EQ(TakeLog(), (Log{"released"}));

    // The scene setting another state cancels the pending release.
    Run(button, {{true, true, 2, {"pressed"}}});
    button.SetStateNow(CButton::kDisabled);
    button.Draw(&target, 0, 0, 0, 0);
    // After SetStateNow no release is pending, so the button stays disabled and reports nothing.
    for (int i = 0; i < 5; ++i) button.Update();
    EXPECT_EQ(button.GetState(), CButton::kDisabled);
    EXPECT_TRUE(TakeLog().empty());
}

TEST_F(ButtonKindsTest, AutoButtonInADrawListShowsThePressedLookForOneFrame) {
    CDirtySurface target;
    ASSERT_TRUE(target.Create(200, 200, 32));
    CAutoButton button;
    Prepare(button);
    CDrawList list;
    list.Add(&button, 0);
    // One frame as a screen runs it: mouse, update, draw.
    auto frame = [&](bool down) {
        // The order here is mouse, then update, then draw only the dirty parts.
        button.HandleMouse(kInX, kInY, down);
        list.Update();
        list.DrawDirty(&target);
        return target.GetPixel(kInX, kInY);
    };
    // With the default delay, the pressed colour is drawn in the frame of the press, and the
    // update in the following frame releases the button back to hover.
    EXPECT_EQ(frame(false), LookColor(1));
    EXPECT_EQ(frame(true), LookColor(2));
    EXPECT_EQ(frame(false), LookColor(1));
    EXPECT_EQ(TakeLog(), (Log{"hovered", "pressed", "released"}));
}

TEST_F(ButtonKindsTest, PixelExactHitTestMissesWhatTheImageDoesNotShow) {
    // Alpha: only the right half of every cell is opaque.
    CSurface alphaStrip;
    ASSERT_TRUE(MakeStrip(alphaStrip));
    alphaStrip.SetAlphaEnable(true);
    alphaStrip.FillAlpha(0);
    alphaStrip.FillAlpha(255, kCellW / 2, 0, kCellW, 5 * kCellH);
    CButton button;
    ASSERT_TRUE(button.AttachImage(&alphaStrip, 1, 5));
    button.SetPos(kX, kY);
    // Without pixel testing the whole rectangle hits, whether a pixel is clear or not.
    EXPECT_TRUE(button.HitTest(kX + 2, kY + 5));
    button.SetPixelHitTest(true);
    EXPECT_FALSE(button.HitTest(kX + 2, kY + 5));
    EXPECT_TRUE(button.HitTest(kX + 15, kY + 5));
    EXPECT_FALSE(button.HitTest(kX + kCellW, kY + 5)) << "right edge is exclusive";
    button.SetListener(&m_Listener);
    // A press on a clear pixel misses, so the state does not change and nothing is reported.
    button.HandleMouse(kX + 2, kY + 5, true);
    EXPECT_EQ(button.GetState(), CButton::kNormal);
    EXPECT_TRUE(TakeLog().empty());

    // Stretched to twice the size, 19 maps to source 9 (clear), 25 to source 12 (opaque).
    button.SetRect(0, 0, 2 * kCellW, 2 * kCellH);
    EXPECT_FALSE(button.HitTest(kX + 19, kY + 5));
    EXPECT_TRUE(button.HitTest(kX + 25, kY + 5));
    // (39, 19) maps to source (19, 9), the last opaque pixel of the cell.
    EXPECT_TRUE(button.HitTest(kX + 39, kY + 19));

    // A clip rectangle cuts the hit area too.
    button.SetPixelHitTest(false);
    // The clip (100, 100) to (105, 120) keeps x 2 but cuts off x 25, which the stretched rectangle
    // alone would hit.
    button.SetClip(kX, kY, kX + 5, kY + 20);
    EXPECT_TRUE(button.HitTest(kX + 2, kY + 5));
    EXPECT_FALSE(button.HitTest(kX + 25, kY + 5));
}

TEST_F(ButtonKindsTest, PixelExactHitTestComparesTheColourKeyAtTheSurfaceDepth) {
    for (int bpp : {16, 24, 32}) {
        // The key has bits that 16 bpp drops: the stored pixels still count as the key.
        CSurface strip;
        ASSERT_TRUE(MakeStrip(strip, bpp));
        const COLORREF key = MakeColorRef(0x13, 0x27, 0x35);
        strip.Fill(key, 0, 0, kCellW, kCellH);
        // The five left columns of cell 0 are white and the rest is the key colour.
        strip.Fill(MakeColorRef(255, 255, 255), 0, 0, 5, kCellH);
        strip.SetColorKey(key);
        strip.SetColorKeyEnable(true);
        CButton button;
        ASSERT_TRUE(button.AttachImage(&strip, 1, 5));
        button.SetPixelHitTest(true);
        // A hit on white and a miss on the key, at every depth.
        EXPECT_TRUE(button.HitTest(2, 2)) << bpp;
        EXPECT_FALSE(button.HitTest(10, 2)) << bpp;
        button.SetStateNow(CButton::kHover);  // another cell: no key colour there
        EXPECT_TRUE(button.HitTest(10, 2)) << bpp;
    }
}

TEST_F(ButtonKindsTest, MissingImageLeavesAHarmlessEmptyButton) {
    CButton button;
    // Every later call runs with no image: nothing hits, the state does not change and nothing is
    // reported.
    EXPECT_FALSE(button.LoadImage("no\\such\\button.bmp", 1, 5));
    button.SetListener(&m_Listener);
    button.SetPixelHitTest(true);
    EXPECT_FALSE(button.IsValid());
    EXPECT_FALSE(button.HitTest(0, 0));
    EXPECT_FALSE(button.PixelHitTest(0, 0));
    button.HandleMouse(0, 0, true);
    button.Update();
    CDirtySurface target;
    ASSERT_TRUE(target.Create(8, 8, 32));
    button.Draw(&target, 0, 0, 8, 8);
    EXPECT_EQ(button.GetState(), CButton::kNormal);
    EXPECT_TRUE(TakeLog().empty());
}

TEST_F(ButtonKindsTest, IsMouseOverAsksTheHostForTheCursor) {
    CButton button;
    Prepare(button);
    SetCursor(kInX, kInY);
    EXPECT_TRUE(button.IsMouseOver());
    // x 120 is the right edge of the 20-pixel button, which lies outside it.
    SetCursor(kX + kCellW, kInY);
    EXPECT_FALSE(button.IsMouseOver());
}

// A button whose change into hover takes three frames.
class CSlowHoverButton : public CButton {
public:
    // Records each hook call in order.
    std::vector<std::string> hooks;

protected:
    void BeginState1(int previous) override {
        hooks.push_back("begin from " + std::to_string(previous));
    }
    // True on every third call, so a change into hover finishes on its third step.
    bool StepState1() override {
        hooks.push_back("step");
        return ++m_Steps % 3 == 0;
    }
    void FinishState1() override {
        hooks.push_back("finish");
        // The base finish is what switches to the hover cell.
        CButton::FinishState1();
    }

private:
    // This is not reset between changes, so a second change starts at 4, which is not a multiple
    // of 3.
    int m_Steps = 0;
};

TEST_F(ButtonKindsTest, HooksAnimateAChangeUntilTheStepSaysDone) {
    CSlowHoverButton button;
    Prepare(button);
    // HandleMouse begins the change and takes its first step, so the state already reads 1 while
    // the old cell is still drawn. Two Updates then take steps 2 and 3.
    Run(button, {{true, false, 1, {"hovered"}}});
    EXPECT_TRUE(button.IsChanging());
    EXPECT_EQ(ShownCell(button), (RECT{0, 0, kCellW, kCellH})) << "old look until finished";
    button.Update();
    EXPECT_TRUE(button.IsChanging());
    button.Update();
    EXPECT_FALSE(button.IsChanging());
    EXPECT_EQ(ShownCell(button), (RECT{0, kCellH, kCellW, 2 * kCellH}));
    EXPECT_EQ(button.hooks, (Log{"begin from 0", "step", "step", "step", "finish"}));

    // SetStateNow finishes the running change, then shows its own state at once.
    button.hooks.clear();
    // Moving to normal runs no hooks, because the hooks belong to state 1. SetState(kHover) begins
    // and takes one step (count 4, not done), and SetStateNow then runs the finish.
    button.SetStateNow(CButton::kNormal);
    button.SetState(CButton::kHover);
    button.SetStateNow(CButton::kPressed);
    EXPECT_FALSE(button.IsChanging());
    EXPECT_EQ(button.hooks, (Log{"begin from 0", "step", "finish"}));
    EXPECT_EQ(ShownCell(button), (RECT{0, 2 * kCellH, kCellW, 3 * kCellH}));
}

TEST_F(ButtonKindsTest, NotifyTellsOnlyTheMeaningfulChanges) {
    CButton button;
    Prepare(button);
    const struct {
        int from, to;
        Log calls;
    } cases[] = {
        {0, 1, {"hovered"}},  {0, 2, {"pressed"}},  {0, 3, {"pressed"}},  {1, 2, {"pressed"}},
        {1, 3, {"pressed"}},  {2, 0, {"released"}}, {2, 1, {"released"}}, {2, 3, {"hovered"}},
        {3, 0, {"released"}}, {3, 1, {"released"}}, {1, 0, {}},           {3, 2, {}},
        {0, 4, {}},           {4, 0, {}},           {2, 4, {}},
    };
    // Moving into 2 or 3 from 0 or 1 is reported as a press, and leaving 2 or 3 for 0 or 1 as a
    // release. The move from 2 to 3 is a hover, while 1 to 0, 3 to 2 and any move to or from 4 are
    // silent.
    for (const auto& c : cases) {
        // SetStateNow sets the starting state without a report, so each log holds only what
        // SetStateNotify reported.
        button.SetStateNow(c.from);
        button.SetStateNotify(c.to);
        EXPECT_EQ(button.GetState(), c.to);
        EXPECT_EQ(TakeLog(), c.calls) << c.from << " -> " << c.to;
    }
    button.SetStateNotify(7);  // no such state: ignored
    // The last case left state 4, and it stays there.
    EXPECT_EQ(button.GetState(), 4);
    EXPECT_TRUE(TakeLog().empty());
}

}  // namespace
}  // namespace button_test
