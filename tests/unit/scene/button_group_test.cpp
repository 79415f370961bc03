/*
 * Checks how a button group passes one frame of mouse input to its member buttons. Members are
 * walked in the order they were added. Overlapping members all take hover, but only the first
 * enabled one under the cursor takes the press, and an exclusive press blocks presses on every
 * member until the pressing button is back at normal. The tests also cover group-level disable and
 * hide, membership edits made from a listener in the middle of a walk, and which members the group
 * offers to the shared pointer-target list. SetUp places A and B on top of each other and C apart,
 * and each listener writes into one shared log.
 */
#include "scene/button_group.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "button_fixture.h"
#include "scene/pointer_targets.h"

namespace button_test {
namespace {

using Log = std::vector<std::string>;

// A and B lie on top of each other at (100, 100); C is alone at (200, 100).
constexpr POINT kOverAB{105, 105};
constexpr POINT kOverC{205, 105};
// Outside all three buttons, so a frame here never lands on a member.
constexpr POINT kNowhere{0, 0};

// Each button gets the strip split into one column of five cells, one cell per state, so the state
// a button shows can be read from its cell.
class ButtonGroupTest : public ButtonTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(MakeStrip(m_Strip));
        Prepare(m_A, m_ListenerA, 100);
        Prepare(m_B, m_ListenerB, 100);
        Prepare(m_C, m_ListenerC, 200);
    }
    void Prepare(CButton& button, RecordingListener& listener, int32_t x) {
        ASSERT_TRUE(button.AttachImage(&m_Strip, 1, 5));
        button.SetPos(x, 100);
        button.SetListener(&listener);
    }
    // One frame: the cursor moves there, then the group gets the mouse.
    void Mouse(POINT at, bool down) {
        // The cursor is set before HandleMouse because IsMouseOver asks the host for the cursor
        // rather than using the coordinates of the last frame, so both views agree within one
        // frame.
        SetCursor(at.x, at.y);
        m_Group.HandleMouse(at.x, at.y, down);
    }
    // Listed in A, B, C order, so the expected vectors read left to right.
    std::vector<int> States() const { return {m_A.GetState(), m_B.GetState(), m_C.GetState()}; }

    CSurface m_Strip;
    CButton m_A, m_B, m_C;
    // All three listeners share m_Log, so the log also records the order across buttons.
    RecordingListener m_ListenerA{m_Log, "a"}, m_ListenerB{m_Log, "b"}, m_ListenerC{m_Log, "c"};
    CButtonGroup m_Group;
};

TEST_F(ButtonGroupTest, OnlyTheFirstAddedOfOverlappingButtonsTakesThePress) {
    m_Group.Add(&m_A, false);
    m_Group.Add(&m_B, false);
    Mouse(kOverAB, false);
    // With the button up, both overlapping members move to hover (1) and report it in the order
    // they were added.
    EXPECT_EQ(States(), (std::vector<int>{1, 1, 0}));
    EXPECT_EQ(TakeLog(), (Log{"a hovered", "b hovered"}));
    // The press goes only to A, and B drops back to normal even though the cursor is still over
    // it.
    Mouse(kOverAB, true);
    EXPECT_EQ(States(), (std::vector<int>{2, 0, 0})) << "B sees the cursor leave";
    EXPECT_EQ(TakeLog(), (Log{"a pressed"}));

    // A group-disabled member takes nothing: the press goes to the next one.
    m_A.SetStateNotify(CButton::kNormal);
    // The scene's release is reported too, so it is taken from the log before the next press is
    // checked.
    EXPECT_EQ(TakeLog(), (Log{"a released"}));
    // A stays a member but is skipped, so B, the next member under the cursor, takes the press.
    m_Group.Disable(&m_A);
    Mouse(kOverAB, true);
    EXPECT_EQ(States(), (std::vector<int>{0, 2, 0}));
    EXPECT_EQ(TakeLog(), (Log{"b pressed"}));
}

TEST_F(ButtonGroupTest, DisabledMemberLeavesHoverAndIsNotUnderTheMouse) {
    m_Group.Add(&m_A, false);
    Mouse(kOverAB, false);
    ASSERT_EQ(m_A.GetState(), CButton::kHover);
    EXPECT_TRUE(m_Group.IsMouseOver(&m_A));

    m_Group.Disable(&m_A);
    EXPECT_FALSE(m_Group.IsEnabled(&m_A));
    // A group-disabled member gets no mouse input, so it leaves hover on the next frame.
    Mouse(kOverAB, true);
    EXPECT_EQ(m_A.GetState(), CButton::kNormal) << "not put into state 4, only blind";
    // The button's own check still sees the host cursor; only the group's view leaves A out.
    EXPECT_TRUE(m_A.IsMouseOver());
    EXPECT_FALSE(m_Group.IsMouseOver(&m_A));
    EXPECT_FALSE(m_Group.IsAnyMouseOver());

    // EnableAll and DisableAll act on every member in the same way as the single calls.
    m_Group.EnableAll();
    Mouse(kOverAB, false);
    EXPECT_EQ(m_A.GetState(), CButton::kHover);
    EXPECT_TRUE(m_Group.IsAnyMouseOver());
    m_Group.DisableAll();
    Mouse(kOverAB, false);
    EXPECT_EQ(m_A.GetState(), CButton::kNormal);

    // A member disabled by its own state is never under the mouse.
    m_Group.Enable(&m_A);
    m_A.SetStateNow(CButton::kDisabled);
    EXPECT_FALSE(m_Group.IsMouseOver(&m_A));
    // There are two hover reports, from the first frame and from the frame after EnableAll, while
    // the drops to normal are silent.
    EXPECT_EQ(TakeLog(), (Log{"a hovered", "a hovered"}));
}

TEST_F(ButtonGroupTest, ExclusivePressBlocksEveryMemberUntilItIsReleased) {
    m_Group.Add(&m_A, true);
    m_Group.Add(&m_C, false);
    // A was added with true, so its press is exclusive.
    Mouse(kOverAB, true);
    EXPECT_EQ(TakeLog(), (Log{"a pressed"}));
    // While A is held, C under the cursor only hovers, and a second press frame changes nothing
    // and reports nothing.
    Mouse(kOverC, true);
    EXPECT_EQ(m_C.GetState(), CButton::kHover) << "hover works, pressing does not";
    Mouse(kOverC, true);
    EXPECT_EQ(m_C.GetState(), CButton::kHover);
    EXPECT_EQ(TakeLog(), (Log{"c hovered"}));

    // Putting A back to normal ends the block, so the next press frame reaches C.
    m_A.SetStateNotify(CButton::kNormal);
    Mouse(kOverC, true);
    EXPECT_EQ(m_C.GetState(), CButton::kPressed);
    EXPECT_EQ(TakeLog(), (Log{"a released", "c pressed"}));

    // A non-exclusive press blocks nobody.
    Mouse(kOverAB, true);
    // C is still pressed, but it was added as non-exclusive, so A takes the press next to it.
    EXPECT_EQ(m_A.GetState(), CButton::kPressed);
    EXPECT_EQ(TakeLog(), (Log{"a pressed"}));
}

TEST_F(ButtonGroupTest, HideAndShowKeepTheAlphaOfTheFirstHide) {
    m_Group.Add(&m_A, false);
    m_Group.Add(&m_B, false);
    // Hide saves the current alpha (200) and sets 0. The second Hide must not overwrite the saved
    // 200 with 0, or Show would restore 0.
    m_A.SetAlpha(200);
    m_Group.Hide(&m_A);
    EXPECT_EQ(m_A.GetAlpha(), 0);
    m_Group.Hide(&m_A);
    m_Group.Show(&m_A);
    EXPECT_EQ(m_A.GetAlpha(), 200);
    // Show on a member that is not hidden leaves an alpha that was set directly in place.
    m_A.SetAlpha(50);
    m_Group.Show(&m_A);  // already shown
    EXPECT_EQ(m_A.GetAlpha(), 50);

    // Hidden members still follow the mouse.
    m_Group.HideAll();
    EXPECT_EQ(m_B.GetAlpha(), 0);
    Mouse(kOverAB, false);
    EXPECT_EQ(States(), (std::vector<int>{1, 1, 0}));
    // A comes back to the 50 that HideAll saved, and B comes back to the full alpha 256 it had
    // from AttachImage.
    m_Group.ShowAll();
    EXPECT_EQ(m_A.GetAlpha(), 50);
    EXPECT_EQ(m_B.GetAlpha(), 256);
}

TEST_F(ButtonGroupTest, RemoveFromAListenerTakesEffectWhenTheWalkEnds) {
    CButton d;
    RecordingListener listenerD{m_Log, "d"};
    // d lies under the cursor with A and B but is not yet a member.
    Prepare(d, listenerD, 100);
    m_C.SetPos(100, 100);  // all three under the cursor
    m_Group.Add(&m_A, false);
    m_Group.Add(&m_B, false);
    m_Group.Add(&m_C, false);
    // This runs from A's hover report, while the group is still walking its members for this
    // frame.
    m_ListenerA.onCall = [&](const std::string&, CButton* button) {
        m_Group.Remove(button);  // itself
        m_Group.Remove(&m_C);    // a member not walked yet
        m_Group.Add(&d, false);  // a new member, reached in this walk
        EXPECT_FALSE(m_Group.Contains(&m_A));
    };
    Mouse(kOverAB, false);
    // The walk goes on after A: B still reports, C is removed before it is reached and is skipped,
    // and d, added in the middle of the walk, is reached in the same walk.
    EXPECT_EQ(TakeLog(), (Log{"a hovered", "b hovered", "d hovered"}));
    // C never got the mouse, so it stays normal.
    EXPECT_EQ(m_C.GetState(), CButton::kNormal);
    EXPECT_FALSE(m_Group.Contains(&m_A));
    EXPECT_FALSE(m_Group.Contains(&m_C));
    EXPECT_TRUE(m_Group.Contains(&m_B));

    // The removed button still reports to the group, which passes nothing on.
    EXPECT_NE(m_A.GetListener(), &m_ListenerA);
    // A press from normal would log "a pressed" if the report were passed on.
    m_A.SetStateNotify(CButton::kPressed);
    EXPECT_TRUE(TakeLog().empty());
    // Removed members no longer get the mouse.
    m_A.SetStateNow(CButton::kHover);
    // A member would leave hover on this frame; A does not, so the group no longer drives it.
    Mouse(kNowhere, false);
    EXPECT_EQ(m_A.GetState(), CButton::kHover);
}

TEST_F(ButtonGroupTest, NestedWalkFromAListenerIsSafe) {
    m_Group.Add(&m_A, false);
    m_Group.Add(&m_B, false);
    bool nested = false;
    m_ListenerA.onCall = [&](const std::string&, CButton*) {
        // The guard stops the listener from starting another nested walk on a later report.
        if (nested) return;
        nested = true;
        // The inner RemoveAll and HandleMouse run while the outer walk is still at A.
        m_Group.RemoveAll();
        m_Group.HandleMouse(kOverAB.x, kOverAB.y, false);  // finds nobody
    };
    Mouse(kOverAB, false);
    // B never hovers: RemoveAll inside the walk took it out before the outer walk reached it.
    EXPECT_EQ(TakeLog(), (Log{"a hovered"}));
    EXPECT_FALSE(m_Group.Contains(&m_A));
    EXPECT_FALSE(m_Group.Contains(&m_B));
}

TEST_F(ButtonGroupTest, MembershipIgnoresNullsDuplicatesAndStrangers) {
    // A null member is ignored and adds nothing to the walk.
    m_Group.Add(nullptr, true);
    m_Group.Add(&m_A, true);
    m_Group.Add(&m_A, false);  // held once, and the group is not saved as its own listener
    Mouse(kOverAB, true);
    // One report only, because A is held once.
    EXPECT_EQ(TakeLog(), (Log{"a pressed"}));
    m_Group.Remove(&m_A);
    EXPECT_FALSE(m_Group.Contains(&m_A));

    // B was never added, so Disable, Hide and Remove on it change nothing; its full alpha and its
    // own listener show this.
    m_Group.Disable(&m_B);
    m_Group.Hide(&m_B);
    m_Group.Remove(&m_B);
    m_Group.Remove(nullptr);
    // A button that is not a member reads as not enabled.
    EXPECT_FALSE(m_Group.IsEnabled(&m_B));
    EXPECT_FALSE(m_Group.IsMouseOver(&m_B));
    EXPECT_EQ(m_B.GetAlpha(), 256);
    EXPECT_EQ(m_B.GetListener(), &m_ListenerB);

    // A member added without a listener of its own still blocks and hovers.
    m_C.SetListener(nullptr);
    // C is added as exclusive with no listener of its own.
    m_Group.Add(&m_C, true);
    Mouse(kOverC, true);
    EXPECT_EQ(m_C.GetState(), CButton::kPressed);
    // C takes the press, but there is no listener to pass it to, so the log stays empty.
    EXPECT_TRUE(TakeLog().empty());
}

TEST_F(ButtonGroupTest, MembersEnabledAndShownBecomePointerTargets) {
    m_Group.Add(&m_A, false);
    m_Group.Add(&m_C, false);
    // Each expected rectangle is the button's cell at its position, and members are listed in the
    // order they were added.
    const RECT a{100, 100, 100 + kCellW, 100 + kCellH}, c{200, 100, 200 + kCellW, 100 + kCellH};
    // The instance is shared, so each check clears it first, and the test clears it again at the
    // end so that no rectangles are left behind.
    CPointerTargets& targets = CPointerTargets::GetInstance();
    auto offered = [&] {
        targets.Clear();
        // A frame at kNowhere is enough, because the group offers its members on each HandleMouse
        // whether or not the cursor is over them.
        Mouse(kNowhere, false);
        return targets.GetRects();
    };
    EXPECT_EQ(offered(), (std::vector<RECT>{a, c}));
    m_Group.Hide(&m_C);
    EXPECT_EQ(offered(), (std::vector<RECT>{a}));
    m_Group.Show(&m_C);
    m_Group.Disable(&m_A);
    EXPECT_EQ(offered(), (std::vector<RECT>{c}));
    m_Group.Enable(&m_A);
    // A member is left out when its own state is kDisabled or its alpha is 0, even though the
    // group has it enabled and shown.
    m_A.SetStateNow(CButton::kDisabled);
    m_C.SetAlpha(0);
    EXPECT_EQ(offered(), (std::vector<RECT>{}));
    targets.Clear();
}

}  // namespace
}  // namespace button_test
