/*
 * Tests the application base's window-thread life cycle. TestApp runs an injected body inside Main
 * on the window thread, counts Main and ConfirmClose calls, and records display mode changes. Its
 * ConfirmClose answers from m_Allow and signals m_Asked, so the test thread can wait for the
 * question before it changes flags or closes again. The fixture's WaitAll blocks on the thread
 * registry before results are checked. The tests also cover a failed window creation and the
 * client that forwards to the running application.
 */
#include "app/app_base.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <vector>

#include "app/app_client.h"
#include "app/app_manager.h"
#include "app/display_app_base.h"
#include "app/thread_registry.h"
#include "unit/app/host_fixture.h"

namespace {

// Runs a test body on the window thread (instead of idling) and records the hooks.
class TestApp : public CDisplayAppBase {
public:
    TestApp() { SetQuitAllOnExit(false); }  // the process-wide StopAll acts only once

    std::function<void(TestApp&)> m_Body;
    std::atomic<int> m_Mains{0};
    std::atomic<int> m_Confirms{0};
    std::atomic<bool> m_Allow{false};
    std::atomic<bool> m_CloseAgainWhileAsking{false};
    // Set on every ConfirmClose. A test waits on it before touching the flags, or it could change
    // them before the window thread reads them.
    CEvent m_Asked;
    std::vector<int> m_ModeChanges;  // window thread only

    // The body runs before the base Main, so checks inside it already see the created window and
    // the manager's records for it.
    void Main() override {
        ++m_Mains;
        if (m_Body) m_Body(*this);
        CDisplayAppBase::Main();
    }
    void OnDisplayModeChanged(int mode) override { m_ModeChanges.push_back(mode); }

protected:
    bool ConfirmClose() override {
        ++m_Confirms;
        // A second close arriving while the question is open (as from a message box's own
        // message loop).
        if (m_CloseAgainWhileAsking) platform::GetHost().SendMessage(GetHWnd(), WM_CLOSE, 0, 0);
        m_Asked.Set();
        // False declines the close and the application keeps running; true lets the window thread
        // end.
        return m_Allow;
    }
};

class AppBaseTest : public HostFixture {
protected:
    void SetUp() override { ReleaseClock(); }
    // Waits for every registered thread to end, so the checks after it see the final state of the
    // window thread.
    void WaitAll() { CThreadRegistry::GetInstance().WaitAll(); }

    TestApp m_App;
};

TEST_F(AppBaseTest, SecondCloseWhileAskingIsIgnoredAndNoKeepsRunning) {
    m_App.m_CloseAgainWhileAsking = true;
    ASSERT_TRUE(m_App.Run());
    m_App.Close();
    // The flag may be cleared only after this wait; otherwise the first ConfirmClose could already
    // read it as false.
    ASSERT_EQ(m_App.m_Asked.Wait(CEvent::kInfinite), CEvent::kWaitSignaled);
    m_App.m_CloseAgainWhileAsking = false;
    // Still running: the next close asks again.
    m_App.Close();
    ASSERT_EQ(m_App.m_Asked.Wait(CEvent::kInfinite), CEvent::kWaitSignaled);
    // Two, not three: the WM_CLOSE sent from inside the first question did not ask again.
    EXPECT_EQ(m_App.m_Confirms, 2);
    // A forced close ends without asking.
    m_App.ForceClose();
    WaitAll();
    EXPECT_EQ(m_App.m_Confirms, 2);
    // One Main across two declined closes and the forced one.
    EXPECT_EQ(m_App.m_Mains, 1);
    EXPECT_EQ(m_App.GetHWnd(), nullptr);
}

TEST_F(AppBaseTest, ConfirmedCloseEndsTheWindowThreadAndTearsDown) {
    m_App.m_Allow = true;
    WindowHandle window = nullptr;
    m_App.m_Body = [&](TestApp& app) {
        window = app.GetHWnd();
        EXPECT_EQ(CAppManager::GetInstance().GetWindowOwner(), &app);
        EXPECT_EQ(CAppManager::GetInstance().GetWindowOwner(window), &app);
        EXPECT_EQ(CAppManager::GetInstance().GetHWnd(), window);
    };
    ASSERT_TRUE(m_App.Run());
    // A WM_CLOSE posted to the host's main window takes the same asking path as Close. With
    // m_Allow true it ends the window thread.
    m_Host.PostMessage(m_Host.GetMainWindow(), WM_CLOSE, 0, 0);
    WaitAll();
    EXPECT_EQ(m_App.m_Confirms, 1);
    EXPECT_FALSE(m_Host.IsWindow(window));
    EXPECT_EQ(CAppManager::GetInstance().GetWindowOwner(window), nullptr);
    // Teardown also stops the application's timer service.
    EXPECT_FALSE(m_App.GetTimerService().IsRunning());
}

TEST_F(AppBaseTest, WindowCreationFailureNeverRunsMain) {
    // With no host set, creating the window fails, so Run returns false and Main is never entered.
    platform::SetHost(nullptr);  // a host that cannot make windows
    EXPECT_FALSE(m_App.Run());
    WaitAll();
    EXPECT_EQ(m_App.m_Mains, 0);
    EXPECT_EQ(m_App.GetWindow(), nullptr);
}

TEST_F(AppBaseTest, ClientForwardsToItsApplicationAndWindow) {
    m_Host.SetSupportedDepths({16, 32});
    m_App.m_Body = [](TestApp& app) {
        {
            // The client is the manager's current client while it lives (717) and is unregistered
            // when it leaves the scope (731).
            CAppClient client;
            EXPECT_EQ(CAppManager::GetInstance().GetClient(), &client);
            EXPECT_EQ(client.GetApp(), &app);
            EXPECT_EQ(client.GetHWnd(), app.GetHWnd());
            // Mode 0 is windowed and accepted without being listed. Other depths are accepted only
            // if the host lists them, here 16 and 32.
            EXPECT_TRUE(client.IsDisplayModeSupported(0));
            EXPECT_TRUE(client.IsDisplayModeSupported(16));
            EXPECT_FALSE(client.IsDisplayModeSupported(24));
            EXPECT_TRUE(client.IsDisplayModeSupported(32));
            EXPECT_FALSE(client.IsDisplayModeSupported(8));
            EXPECT_TRUE(client.SetDisplayMode(32));
            EXPECT_TRUE(client.IsFullScreen());
            EXPECT_EQ(client.GetDisplayMode(), 32);
            EXPECT_TRUE(client.SetDisplayMode(0));
            // The hook sees each change in order, including the return to windowed mode.
            EXPECT_EQ(app.m_ModeChanges, (std::vector<int>{32, 0}));
        }
        EXPECT_EQ(CAppManager::GetInstance().GetClient(), nullptr);
        // ForceClose skips ConfirmClose, hence no confirmations at the end.
        app.ForceClose();
    };
    ASSERT_TRUE(m_App.Run());
    WaitAll();
    EXPECT_EQ(m_App.m_Confirms, 0);
}

TEST(AppClientAlone, DoesNothingWithoutAnApplication) {
    // With no application running, every query gives null, false or 0, and Close and Start return
    // without effect.
    CAppClient client;
    EXPECT_EQ(client.GetApp(), nullptr);
    EXPECT_FALSE(client.ProcessMessages());
    EXPECT_FALSE(client.SetDisplayMode(16));
    EXPECT_FALSE(client.IsFullScreen());
    EXPECT_EQ(client.GetDisplayMode(), 0);
    client.Close();
    client.Start();  // Main returns at once: nothing to process
}

}  // namespace
