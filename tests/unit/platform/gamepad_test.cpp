// The gamepad on the desktop host: SDL's virtual joystick through SDL's game-controller
// layer and the mapper, into the window's messages (SDL's dummy video driver).
#include "platform/gamepad.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/sdl/sdl_gamepad.h"
#include "platform/sdl/sdl_host.h"
#include "platform/virtual_keys.h"

namespace {

struct Seen {
    uint32_t message;
    WPARAM wParam;
    LPARAM lParam;
    friend bool operator==(const Seen&, const Seen&) = default;
};

platform::SdlHost* g_host = nullptr;
std::vector<Seen> g_seen;

LRESULT Procedure(WindowHandle window, uint32_t message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_KEYDOWN || message == WM_KEYUP || message == WM_LBUTTONDOWN ||
        message == WM_LBUTTONUP || message == WM_MOUSEWHEEL || message == WM_MOUSEMOVE)
        // Keys by their key, the pointer by its place.
        g_seen.push_back({message, message == WM_MOUSEMOVE ? 0 : wParam,
                          message == WM_KEYDOWN || message == WM_KEYUP ? 0 : lParam});
    return g_host->DefWindowProc(window, message, wParam, lParam);
}

class GamepadTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_RENDER_DRIVER", "software", 1);
        m_Host = std::make_unique<platform::SdlHost>();
        g_host = m_Host.get();
        g_seen.clear();
        platform::WindowDesc desc;
        desc.procedure = Procedure;
        if (!m_Host->CreateWindow(desc)) GTEST_SKIP() << "SDL off-screen video is not available";
        m_Host->PumpMessages();
        m_Pad = std::make_unique<platform::SdlGamepad>();
        if (!m_Pad->IsReady()) GTEST_SKIP() << "no SDL game-controller layer";
    }
    void TearDown() override {
        m_Pad.reset();
        m_Host.reset();
        g_host = nullptr;
    }

    // One frame: the pad is read, mapped, and the window gets the messages.
    std::vector<Seen> Frame() {
        m_Mapper.Apply(*m_Host, m_Pad->Poll());
        g_seen.clear();
        m_Host->PumpMessages();
        return g_seen;
    }

    std::unique_ptr<platform::SdlHost> m_Host;
    std::unique_ptr<platform::SdlGamepad> m_Pad;
    platform::GamepadMapper m_Mapper;
};

TEST_F(GamepadTest, VirtualPadDrivesPointerKeysAndWheelAndUnplugReleases) {
    ASSERT_TRUE(m_Pad->AttachVirtual());
    EXPECT_TRUE(Frame().empty());
    const LPARAM middle = MAKELPARAM(400, 300);
    ASSERT_TRUE(m_Pad->SetVirtual("a", 1));
    EXPECT_EQ(Frame(),
              (std::vector<Seen>{{WM_MOUSEMOVE, 0, middle}, {WM_LBUTTONDOWN, MK_LBUTTON, middle}}));
    ASSERT_TRUE(m_Pad->SetVirtual("a", 0));
    ASSERT_TRUE(m_Pad->SetVirtual("dpright", 1));
    EXPECT_EQ(Frame(), (std::vector<Seen>{{WM_MOUSEMOVE, 0, MAKELPARAM(406, 300)},
                                          {WM_LBUTTONUP, 0, MAKELPARAM(406, 300)}}));
    ASSERT_TRUE(m_Pad->SetVirtual("dpright", 0));
    ASSERT_TRUE(m_Pad->SetVirtual("b", 1));
    ASSERT_TRUE(m_Pad->SetVirtual("leftshoulder", 1));
    ASSERT_TRUE(m_Pad->SetVirtual("righttrigger", 32767));
    auto seen = Frame();
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0], (Seen{WM_KEYDOWN, VK_ESCAPE, 0}));
    EXPECT_EQ(seen[1].message, uint32_t(WM_MOUSEWHEEL));
    EXPECT_EQ(GET_WHEEL_DELTA_WPARAM(seen[1].wParam), WHEEL_DELTA);  // back through the log
    EXPECT_EQ(seen[2], (Seen{WM_KEYDOWN, VK_CONTROL, 0}));
    // Held keys are released when the pad goes away.
    m_Pad->DetachVirtual();
    EXPECT_EQ(Frame(), (std::vector<Seen>{{WM_KEYUP, VK_ESCAPE, 0}, {WM_KEYUP, VK_CONTROL, 0}}));
    // Plugged in again, it is picked up.
    ASSERT_TRUE(m_Pad->AttachVirtual());
    ASSERT_TRUE(m_Pad->SetVirtual("start", 1));
    EXPECT_EQ(Frame(), (std::vector<Seen>{{WM_KEYDOWN, VK_ESCAPE, 0}}));
    EXPECT_FALSE(m_Pad->SetVirtual("jump", 1));
}

}  // namespace
