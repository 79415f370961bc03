/*
 * Tests the per-window DirectDraw manager against the host fixture. SetUp opens a window through
 * InlineApp, and TearDown destroys whatever object is left for it, so each test starts with none.
 * The tests cover one object per window, children notified when it goes, and display modes that
 * need the exclusive full-screen level. They also check that a window's changer kind 1 switches
 * through the object when one exists and otherwise logs one warning and uses the Win32 path.
 */
#include "app/direct_draw.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/window.h"
#include "host_fixture.h"
#include "inline_app.h"
#include "platform/log.h"

namespace {

class FakeChild : public IDirectDrawChild {
public:
    void OnDirectDrawDestroyed() override { ++released; }
    int released = 0;
};

class DirectDrawTest : public HostFixture {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_App.OpenWindow());
        m_HWnd = m_App.GetHWnd();
    }
    // Tests that already destroyed the object still reach this second Destroy.
    void TearDown() override { CDirectDrawManager::Get().Destroy(m_HWnd); }

    InlineApp<> m_App;
    WindowHandle m_HWnd = nullptr;
    CDirectDrawManager& m_Manager = CDirectDrawManager::Get();
};

TEST_F(DirectDrawTest, OnePerWindowAndItsSurfacesGoWithIt) {
    // A null window gets no object.
    EXPECT_FALSE(m_Manager.Create(nullptr));
    ASSERT_TRUE(m_Manager.Create(m_HWnd));
    CDirectDraw* first = m_Manager.Find(m_HWnd);
    ASSERT_NE(first, nullptr);
    // A second Create for the same window fails and leaves the first object in place.
    EXPECT_FALSE(m_Manager.Create(m_HWnd));
    EXPECT_EQ(m_Manager.Find(m_HWnd), first);

    FakeChild kept, removed;
    first->AddChild(&kept);
    // Adding the same child twice still gives one notification (836). A removed child gets none.
    first->AddChild(&kept);
    first->AddChild(&removed);
    first->RemoveChild(&removed);
    m_Manager.Destroy(m_HWnd);
    EXPECT_EQ(m_Manager.Find(m_HWnd), nullptr);
    EXPECT_EQ(kept.released, 1);
    EXPECT_EQ(removed.released, 0);
}

TEST_F(DirectDrawTest, DisplayModeOnlyInTheExclusiveLevel) {
    ASSERT_TRUE(m_Manager.Create(m_HWnd));
    CDirectDraw* directDraw = m_Manager.Find(m_HWnd);
    // Before the cooperative level grants exclusive full screen, a mode change fails and the
    // window stays windowed.
    EXPECT_FALSE(directDraw->SetDisplayMode(800, 600, 16, 0));
    EXPECT_FALSE(m_Host.IsFullScreen(m_HWnd));
    ASSERT_TRUE(directDraw->SetCooperativeLevel(DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN));
    EXPECT_TRUE(directDraw->IsExclusive());
    ASSERT_TRUE(directDraw->SetDisplayMode(800, 600, 16, 0));
    EXPECT_TRUE(m_Host.IsFullScreen(m_HWnd));
    // The desktop depth follows the requested 16 bpp.
    EXPECT_EQ(m_Host.GetDesktopBitsPerPixel(), 16);
    // Going away in full screen gives the desktop back.
    m_Manager.Destroy(m_HWnd);
    EXPECT_FALSE(m_Host.IsFullScreen(m_HWnd));
}

TEST_F(DirectDrawTest, DirectDrawChangerGoesThroughTheWindowsObject) {
    ASSERT_TRUE(m_Manager.Create(m_HWnd));
    CDirectDraw* directDraw = m_Manager.Find(m_HWnd);
    CWindow* window = m_App.GetWindow();
    // Kind 1 routes SetDisplayMode through the window's DirectDraw object: 16 takes the exclusive
    // level and 0 gives it up.
    window->SetChangerKind(1);
    ASSERT_TRUE(window->SetDisplayMode(16));
    EXPECT_TRUE(m_Host.IsFullScreen(m_HWnd));
    EXPECT_TRUE(directDraw->IsExclusive());
    ASSERT_TRUE(window->SetDisplayMode(0));
    EXPECT_FALSE(m_Host.IsFullScreen(m_HWnd));
    EXPECT_FALSE(directDraw->IsExclusive());
    // Once the object is gone the changer cannot switch.
    m_Manager.Destroy(m_HWnd);
    EXPECT_FALSE(window->SetDisplayMode(32));
    EXPECT_FALSE(m_Host.IsFullScreen(m_HWnd));
}

TEST_F(DirectDrawTest, DirectDrawChangerWithoutTheObjectUsesTheWin32Path) {
    std::vector<std::string> warnings;
    platform::SetLogSink(
        [&](platform::LogLevel, std::string_view text) { warnings.emplace_back(text); });
    CWindow* window = m_App.GetWindow();
    // With no object for the window, choosing kind 1 logs exactly one warning, caught by the
    // temporary sink. The sink is reset before the asserts so later logging does not reach the
    // local vector.
    window->SetChangerKind(1);
    platform::SetLogSink({});
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("DirectDrawインターフェースを取得できません"), std::string::npos);
    // The switch still works by the Win32 path, here at 24 bpp.
    ASSERT_TRUE(window->SetDisplayMode(24));
    EXPECT_TRUE(m_Host.IsFullScreen(m_HWnd));
    ASSERT_TRUE(window->SetDisplayMode(0));
    EXPECT_FALSE(m_Host.IsFullScreen(m_HWnd));
}

}  // namespace
