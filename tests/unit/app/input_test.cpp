/*
 * Exercises CKeyboardInput and CMouseInput against a headless host by feeding events or raw window
 * messages, then running one pump followed by both updates per frame. The application's window
 * lives on the test thread, so the test's own sleeps advance the host's virtual clock. The tests
 * pin down edge timing, locking by frames and by time, clearing on deactivation, swapped buttons,
 * wheel counting, leaving the client area and cursor coordinates.
 */
#include <gtest/gtest.h>

#include "app/keyboard_input.h"
#include "app/mouse_input.h"
#include "platform/virtual_keys.h"
#include "unit/app/host_fixture.h"
#include "unit/app/inline_app.h"

namespace {

using Kind = platform::InputEvent::Kind;

class InputTest : public HostFixture {
protected:
    // The window opens before the input objects are made, and a first move at (100, 100) puts the
    // cursor inside the client area, so every test starts with the pointer in the window after one
    // completed update.
    void SetUp() override {
        ASSERT_TRUE(m_App.OpenWindow());
        m_Keyboard = std::make_unique<CKeyboardInput>();
        m_Mouse = std::make_unique<CMouseInput>();
        Inject(Move(100, 100));
        Frame();
    }
    void TearDown() override {
        m_Mouse.reset();
        m_Keyboard.reset();
    }
    // One pass of the game loop's input part: messages, then both updates.
    void Frame() {
        // Messages are pumped before the updates so that each update sees the events injected
        // since the previous frame.
        Pump();
        m_Keyboard->Update();
        m_Mouse->Update();
    }

    InlineApp<> m_App;
    std::unique_ptr<CKeyboardInput> m_Keyboard;
    std::unique_ptr<CMouseInput> m_Mouse;
};

TEST_F(InputTest, KeyEdgesFireOnceAndHoldStaysDown) {
    Inject(Key(VK_SPACE, true));
    Frame();
    EXPECT_TRUE(m_Keyboard->IsPressed(VK_SPACE));
    EXPECT_TRUE(m_Keyboard->IsDown(VK_SPACE));
    // On a second update while the key is held, the press edge is gone but the key stays down.
    Frame();
    EXPECT_FALSE(m_Keyboard->IsPressed(VK_SPACE));
    EXPECT_TRUE(m_Keyboard->IsDown(VK_SPACE));
    EXPECT_FALSE(m_Keyboard->IsReleased(VK_SPACE));
    Inject(Key(VK_SPACE, false));
    Frame();
    EXPECT_TRUE(m_Keyboard->IsReleased(VK_SPACE));
    EXPECT_FALSE(m_Keyboard->IsDown(VK_SPACE));
    Frame();
    EXPECT_FALSE(m_Keyboard->IsReleased(VK_SPACE));
    EXPECT_FALSE(m_Keyboard->IsDown(300));  // outside the key table
}

TEST_F(InputTest, LockFramesKeepsTheNextTwoUpdatesLocked) {
    Inject(Key(VK_RETURN, true));
    // The Return press is injected before the lock and the click after it. Both stay hidden
    // through the two locked updates and show on the third, because they are still held.
    m_Keyboard->LockFrames(2);
    m_Mouse->LockFrames(2);
    Inject(Button(0, true));
    for (int update = 1; update <= 2; ++update) {
        Frame();
        EXPECT_TRUE(m_Keyboard->IsLocked()) << update;
        EXPECT_FALSE(m_Keyboard->IsDown(VK_RETURN)) << update;
        EXPECT_FALSE(m_Mouse->IsLeftDown()) << update;
    }
    Frame();
    EXPECT_FALSE(m_Keyboard->IsLocked());
    EXPECT_TRUE(m_Keyboard->IsDown(VK_RETURN));
    EXPECT_TRUE(m_Mouse->IsLeftDown());
    // 0 unlocks at once.
    m_Keyboard->LockFrames(5);
    m_Keyboard->LockFrames(0);
    EXPECT_FALSE(m_Keyboard->IsLocked());
}

TEST_F(InputTest, LockMsEndsAtTheFirstUpdateAfterTheTime) {
    m_Keyboard->LockMs(50);
    Inject(Key(VK_ESCAPE, true));
    Frame();
    // The press arrives during the lock, so no press edge is reported for it.
    EXPECT_FALSE(m_Keyboard->IsPressed(VK_ESCAPE));
    // Sleep advances the virtual clock: at 49 ms, one short of the lock, it still holds, and one
    // more millisecond ends it at the next update.
    platform::GetClock().Sleep(49);
    Frame();
    EXPECT_TRUE(m_Keyboard->IsLocked());
    platform::GetClock().Sleep(1);
    Frame();
    EXPECT_FALSE(m_Keyboard->IsLocked());
    EXPECT_TRUE(m_Keyboard->IsDown(VK_ESCAPE));
}

TEST_F(InputTest, DeactivationClearsKeyboardAndMouse) {
    Inject(Key(VK_CONTROL, true));
    Inject(Button(1, true));
    Frame();
    ASSERT_TRUE(m_Keyboard->IsDown(VK_CONTROL));
    ASSERT_TRUE(m_Mouse->IsRightDown());
    // An activation value of 0 deactivates the window, and keys and buttons held at that moment
    // read as up.
    Inject(Valued(Kind::Activate, 0));
    Frame();
    EXPECT_FALSE(m_Keyboard->IsDown(VK_CONTROL));
    EXPECT_FALSE(m_Mouse->IsRightDown());
    // Coming back, nothing fires from the time away.
    Inject(Valued(Kind::Activate, 1));
    Frame();
    EXPECT_FALSE(m_Keyboard->IsPressed(VK_CONTROL));
    EXPECT_FALSE(m_Keyboard->IsDown(VK_CONTROL));
    EXPECT_FALSE(m_Mouse->IsRightPressed());
}

TEST_F(InputTest, SwappedButtonsReadTheOtherButtonThroughTheKeyTable) {
    // Swapped, the primary (left-button) messages come from the physical right button,
    // which the key table holds under VK_RBUTTON: virtual key 1 reads it.
    m_Host.SetMouseButtonsSwapped(true);
    Inject(Button(0, true));
    Frame();
    EXPECT_TRUE(m_Mouse->IsLeftDown());
    EXPECT_TRUE(m_Keyboard->IsDown(VK_LBUTTON));
    EXPECT_FALSE(m_Keyboard->IsDown(VK_RBUTTON));
}

TEST_F(InputTest, ClickInsideOneFrameShowsForOneUpdate) {
    // A down and an up pumped in the same frame still give one update with the button pressed and
    // down, then one with it released.
    Inject(Button(0, true));
    Inject(Button(0, false));
    Frame();
    EXPECT_TRUE(m_Mouse->IsLeftPressed());
    EXPECT_TRUE(m_Mouse->IsLeftDown());
    Frame();
    EXPECT_TRUE(m_Mouse->IsLeftReleased());
    EXPECT_FALSE(m_Mouse->IsLeftDown());
}

TEST_F(InputTest, WheelNotchesCountForOneFrame) {
    // Notches within one frame add up, so 1 + 2 reads as 3, and the count returns to 0 at the next
    // update.
    Inject(Valued(Kind::Wheel, 1));
    Inject(Valued(Kind::Wheel, 2));
    Frame();
    EXPECT_EQ(m_Mouse->GetWheel(), 3);
    Frame();
    EXPECT_EQ(m_Mouse->GetWheel(), 0);
    Inject(Valued(Kind::Wheel, -1));
    Frame();
    EXPECT_EQ(m_Mouse->GetWheel(), -1);
}

TEST_F(InputTest, PartialWheelDeltaCountsNothing) {
    // The raw delta sits in the high word of wParam. At -119 it is less than one 120-unit notch
    // and counts nothing, while -240 is two whole notches and reads as 2.
    m_Host.SendMessage(m_App.GetHWnd(), WM_MOUSEWHEEL, MAKEWPARAM(0, -119), 0);
    Frame();
    EXPECT_EQ(m_Mouse->GetWheel(), 0);
    m_Host.SendMessage(m_App.GetHWnd(), WM_MOUSEWHEEL, MAKEWPARAM(0, -240), 0);
    Frame();
    EXPECT_EQ(m_Mouse->GetWheel(), 2);
}

TEST_F(InputTest, LeavingTheClientAreaReleasesTheButtons) {
    Inject(Button(0, true, 50, 50));
    Frame();
    ASSERT_TRUE(m_Mouse->IsLeftDown());
    // At x = 900 the cursor lies outside the client area, and the held button reads as released.
    Inject(Move(900, 50));
    Frame();
    EXPECT_FALSE(m_Mouse->IsLeftDown());
    // Back inside with the button still held: down again only after a mouse message.
    POINT inside{60, 60};
    m_Host.ClientToScreen(m_App.GetHWnd(), inside);
    m_Host.SetCursorPos(inside.x, inside.y);
    Frame();
    EXPECT_FALSE(m_Mouse->IsLeftDown());
    m_Host.SendMessage(m_App.GetHWnd(), WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(60, 60));
    Frame();
    EXPECT_TRUE(m_Mouse->IsLeftDown());
}

TEST_F(InputTest, CursorPositionIsInClientCoordinates) {
    Inject(Move(123, 45));
    Frame();
    EXPECT_EQ(m_Mouse->GetCursorPos(), (POINT{123, 45}));
    // SetCursorPos takes client coordinates and moves the host's screen cursor to the matching
    // screen point.
    ASSERT_TRUE(m_Mouse->SetCursorPos(10, 20));
    int32_t x = 0, y = 0;
    m_Mouse->GetCursorPos(x, y);
    EXPECT_EQ(x, 10);
    EXPECT_EQ(y, 20);
    POINT screen;
    m_Host.GetCursorPos(screen);
    POINT expected{10, 20};
    m_Host.ClientToScreen(m_App.GetHWnd(), expected);
    EXPECT_EQ(screen, expected);
}

}  // namespace
