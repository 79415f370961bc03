/*
 * Drives CScreenWindow through HostFixture's simulated desktop by sending or injecting messages
 * and pumping them. The tests check the window's answers and the order in which listeners see
 * messages. They also check how maximise, minimise, restore, deactivation and destruction move the
 * window into and out of full screen, and when the caption strip appears.
 */
#include <gtest/gtest.h>

#include <vector>

#include "app/screen_window.h"
#include "unit/app/host_fixture.h"

namespace {

// Records the display-mode notifications.
class RecordingWindow : public CScreenWindow {
public:
    std::vector<int> m_Changes;

protected:
    // Each mode passed to the notification is stored; 0 stands for windowed, as GetDisplayMode
    // reports it.
    void OnDisplayModeChanged(int mode) override { m_Changes.push_back(mode); }
};

class RecordingListener : public IWindowListener {
public:
    explicit RecordingListener(LRESULT answer = 0) : m_Answer(answer) {}
    // A nonzero answer stops dispatch to later listeners, as the ordering test shows; the default
    // 0 lets the message pass on.
    LRESULT OnMessage(WindowHandle, uint32_t message, WPARAM, LPARAM) override {
        m_Messages.push_back(message);
        return m_Answer;
    }
    int Count(uint32_t message) const {
        return int(std::count(m_Messages.begin(), m_Messages.end(), message));
    }

    std::vector<uint32_t> m_Messages;
    LRESULT m_Answer;
};

class WindowTest : public HostFixture {
protected:
    void SetUp() override {
        CWindowParams params;
        params.m_Style |= WS_MAXIMIZEBOX;
        ASSERT_TRUE(m_Window.Create(params));
        m_Window.AddListener(&m_Listener);
        // Pump delivers the messages queued by creation before each test runs.
        Pump();
    }
    LRESULT SysCommand(uint32_t command) {
        return m_Host.SendMessage(m_Window.GetHWnd(), WM_SYSCOMMAND, command, 0);
    }
    void MouseMove(int32_t x, int32_t y) {
        m_Host.SendMessage(m_Window.GetHWnd(), WM_MOUSEMOVE, 0, MAKELPARAM(x, y));
    }

    RecordingListener m_Listener;  // outlives the window, which reports its destruction
    RecordingWindow m_Window;
};

TEST_F(WindowTest, CreatesTheClientSizeAndErasesOnlyOnce) {
    EXPECT_EQ(m_Window.GetClientSize(), (SIZE{800, 600}));
    EXPECT_TRUE(m_Window.IsActive());
    // The first erase went through to the default handling (and the listeners) ...
    m_Listener.m_Messages.clear();
    m_Host.InvalidateRect(m_Window.GetHWnd(), nullptr, true);
    Pump();
    // ... later ones are answered before the listeners see them.
    EXPECT_EQ(m_Listener.Count(WM_ERASEBKGND), 0);
    EXPECT_EQ(m_Host.SendMessage(m_Window.GetHWnd(), WM_ERASEBKGND, 0, 0), 1);
}

TEST_F(WindowTest, FirstEraseReachesTheListenersOfAFreshWindow) {
    RecordingListener listener;
    RecordingWindow window;
    window.AddListener(&listener);
    ASSERT_TRUE(window.Create(CWindowParams()));
    Pump();
    // Added before Create, this listener sees the first erase. The second erase, sent directly, is
    // answered 1 and not passed on, so the count stays 1.
    EXPECT_EQ(listener.Count(WM_ERASEBKGND), 1);
    EXPECT_EQ(m_Host.SendMessage(window.GetHWnd(), WM_ERASEBKGND, 0, 0), 1);
    EXPECT_EQ(listener.Count(WM_ERASEBKGND), 1);
}

TEST_F(WindowTest, ListenersRunInOrderAndTheFirstAnswerWins) {
    RecordingListener consuming(7);
    RecordingListener after;
    m_Window.AddListener(&consuming);
    m_Window.AddListener(&after);
    // m_Listener, added in SetUp, runs first and sees the message; consuming then answers 7, which
    // becomes the result, so after is skipped.
    EXPECT_EQ(m_Host.SendMessage(m_Window.GetHWnd(), WM_USER, 0, 0), 7);
    EXPECT_EQ(m_Listener.Count(WM_USER), 1);
    EXPECT_EQ(after.Count(WM_USER), 0);
    m_Window.RemoveListener(&consuming);
    m_Host.SendMessage(m_Window.GetHWnd(), WM_USER, 0, 0);
    EXPECT_EQ(after.Count(WM_USER), 1);
    // after is removed before it goes out of scope, so the window no longer refers to it once it
    // is destroyed.
    m_Window.RemoveListener(&after);
}

TEST_F(WindowTest, MaximiseEntersFullScreenAtTheDesktopDepthAndRestoreLeaves) {
    m_Host.SetDesktopBitsPerPixel(24);
    // The window handles SC_MAXIMIZE itself, answering 1, and switches to full screen at the
    // desktop's depth, here 24.
    EXPECT_EQ(SysCommand(SC_MAXIMIZE), 1);
    EXPECT_TRUE(m_Window.IsFullScreen());
    EXPECT_TRUE(m_Host.IsFullScreen(m_Window.GetHWnd()));
    EXPECT_EQ(m_Window.GetDisplayMode(), 24);
    // Maximising again in full screen changes nothing.
    SysCommand(SC_MAXIMIZE);
    EXPECT_EQ(SysCommand(SC_RESTORE), 1);
    EXPECT_FALSE(m_Window.IsFullScreen());
    EXPECT_EQ(m_Window.GetDisplayMode(), 0);
    // The second maximise added no notification, so only the entry at 24 and the return to 0 are
    // recorded.
    EXPECT_EQ(m_Window.m_Changes, (std::vector<int>{24, 0}));
    // The maximise command never reaches the desktop's default handling.
    EXPECT_FALSE(m_Host.IsMinimized(m_Window.GetHWnd()));
}

TEST_F(WindowTest, MinimiseFromFullScreenRemembersTheModeForRestore) {
    ASSERT_TRUE(m_Window.SetDisplayMode(16));
    // Minimising from full screen first drops to windowed (notification 0) while remembering 16;
    // restore then goes back to 16.
    EXPECT_EQ(SysCommand(SC_MINIMIZE), 1);
    EXPECT_TRUE(m_Host.IsMinimized(m_Window.GetHWnd()));
    EXPECT_FALSE(m_Window.IsFullScreen());
    EXPECT_EQ(SysCommand(SC_RESTORE), 1);
    EXPECT_FALSE(m_Host.IsMinimized(m_Window.GetHWnd()));
    EXPECT_EQ(m_Window.GetDisplayMode(), 16);
    EXPECT_TRUE(m_Window.IsFullScreen());
    EXPECT_EQ(m_Window.m_Changes, (std::vector<int>{16, 0, 16}));
    // Once brought back, a windowed minimise is an ordinary one.
    SysCommand(SC_RESTORE);
    // In windowed mode SC_MINIMIZE returns 0, leaving the command to the default handling.
    EXPECT_EQ(SysCommand(SC_MINIMIZE), 0);
}

TEST_F(WindowTest, SwitchingToWindowedWhileWindowedDoesNothing) {
    EXPECT_TRUE(m_Window.SetDisplayMode(0));
    EXPECT_TRUE(m_Window.m_Changes.empty());
}

TEST_F(WindowTest, RefusedDepthFallsBackToWindowed) {
    m_Host.SetSupportedDepths({16, 32});
    EXPECT_FALSE(m_Window.TestDisplayMode(24));
    EXPECT_TRUE(m_Window.TestDisplayMode(15));  // tested as 16
    EXPECT_TRUE(m_Window.TestDisplayMode(0));
    EXPECT_FALSE(m_Window.SetDisplayMode(24));
    EXPECT_FALSE(m_Window.IsFullScreen());
    EXPECT_EQ(m_Window.GetDisplayMode(), 0);
    // A refused depth still notifies 0, unlike the no-op switch in the previous test.
    EXPECT_EQ(m_Window.m_Changes, (std::vector<int>{0}));
}

TEST_F(WindowTest, CaptionStripDropsAtTheTopEdgeInFullScreenOnly) {
    MouseMove(10, 0);
    EXPECT_FALSE(m_Window.IsCaptionStripShown());
    ASSERT_TRUE(m_Window.SetDisplayMode(32));
    // In full screen the strip opens only at y 1 or less. Once shown, it stays until the pointer
    // reaches the strip height.
    MouseMove(10, 2);
    EXPECT_FALSE(m_Window.IsCaptionStripShown());
    MouseMove(10, 1);
    EXPECT_TRUE(m_Window.IsCaptionStripShown());
    EXPECT_TRUE(m_Host.IsCaptionStripShown(m_Window.GetHWnd()));
    const int32_t height = m_Host.GetCaptionStripHeight();
    MouseMove(10, height - 1);
    EXPECT_TRUE(m_Window.IsCaptionStripShown());
    MouseMove(10, height);
    EXPECT_FALSE(m_Window.IsCaptionStripShown());
    // Leaving full screen takes the strip away.
    MouseMove(10, 0);
    ASSERT_TRUE(m_Window.SetDisplayMode(0));
    EXPECT_FALSE(m_Window.IsCaptionStripShown());
}

TEST_F(WindowTest, CloseFromTheStripReachesTheWindowAsWmClose) {
    ASSERT_TRUE(m_Window.SetDisplayMode(32));
    MouseMove(10, 0);
    ASSERT_TRUE(m_Window.IsCaptionStripShown());
    m_Listener.m_Messages.clear();
    // The strip's close button sits at its right end.
    const int32_t y = m_Host.GetCaptionStripHeight() / 2;
    // A press and release on the close button, delivered by Pump, has to reach the listeners as
    // exactly one WM_CLOSE.
    Inject(Button(0, true, 795, y));
    Inject(Button(0, false, 795, y));
    Pump();
    EXPECT_EQ(m_Listener.Count(WM_CLOSE), 1);
}

TEST_F(WindowTest, LosingActivationLeavesFullScreenWithTheWin32Changer) {
    ASSERT_TRUE(m_Window.SetDisplayMode(32));
    // An Activate event with value 0 deactivates the window; with the default changer this leaves
    // full screen and notifies 0.
    Inject(Valued(platform::InputEvent::Kind::Activate, 0));
    Pump();
    EXPECT_FALSE(m_Window.IsFullScreen());
    EXPECT_EQ(m_Window.m_Changes, (std::vector<int>{32, 0}));
}

TEST_F(WindowTest, DirectDrawChangerWithoutAnApplicationUsesTheWin32Path) {
    // Kind 1 reads back as kKindDDraw, yet the host still shows the window full screen through the
    // Win32 path.
    m_Window.SetChangerKind(1);
    EXPECT_EQ(m_Window.GetChangerKind(), IChangeDisplay::kKindDDraw);
    ASSERT_TRUE(m_Window.SetDisplayMode(16));
    EXPECT_TRUE(m_Host.IsFullScreen(m_Window.GetHWnd()));
    // Deactivation leaves full screen only with the Win32-API changer.
    Inject(Valued(platform::InputEvent::Kind::Activate, 0));
    Pump();
    EXPECT_TRUE(m_Window.IsFullScreen());
    ASSERT_TRUE(m_Window.SetDisplayMode(0));
    EXPECT_FALSE(m_Host.IsFullScreen(m_Window.GetHWnd()));
}

TEST_F(WindowTest, DestroyLeavesFullScreenAndForgetsTheWindow) {
    ASSERT_TRUE(m_Window.SetDisplayMode(32));
    WindowHandle handle = m_Window.GetHWnd();
    // Destroy in full screen leaves it, destroys the host window and clears the handle and client
    // size.
    m_Window.Destroy();
    EXPECT_FALSE(m_Host.IsWindow(handle));
    EXPECT_EQ(m_Window.GetHWnd(), nullptr);
    EXPECT_FALSE(m_Window.IsFullScreen());
    EXPECT_EQ(m_Window.GetClientSize(), (SIZE{}));
}

}  // namespace
