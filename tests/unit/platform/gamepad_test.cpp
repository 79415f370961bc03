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

    // One frame of a made-up state, with the game's targets.
    std::vector<Seen> Frame(const platform::GamepadState& state,
                            const platform::PadTargets& targets) {
        m_Mapper.Apply(*m_Host, state, &targets);
        g_seen.clear();
        m_Host->PumpMessages();
        return g_seen;
    }

    std::unique_ptr<platform::SdlHost> m_Host;
    std::unique_ptr<platform::SdlGamepad> m_Pad;
    platform::GamepadMapper m_Mapper;
};

// A screen whose targets lie 50 pixels to the right of the pointer, and nowhere else.
class RightwardTargets : public platform::PadTargets {
public:
    bool HasTargets() const override { return any; }
    bool FindTarget(POINT from, int32_t dx, int32_t dy, POINT& target) const override {
        if (dx != 1) return false;
        target = POINT{from.x + 50, from.y};
        return true;
    }
    bool any = true;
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

TEST_F(GamepadTest, DpadGoesToTargetsWithRepeatAndStepsOnScreensWithout) {
    using platform::GamepadMapper;
    using platform::PadButton;
    RightwardTargets targets;
    platform::GamepadState state;
    state.connected = true;
    state.buttons = uint32_t(PadButton::Right);
    auto moveTo = [](int32_t x, int32_t y) {
        return std::vector<Seen>{{WM_MOUSEMOVE, 0, MAKELPARAM(x, y)}};
    };
    // A press goes to the target at once (from the middle: the pointer was elsewhere); held,
    // it repeats after the delay, then at the repeat rate.
    EXPECT_EQ(Frame(state, targets), moveTo(450, 300));
    for (int frame = 1; frame < GamepadMapper::kRepeatDelay; ++frame)
        ASSERT_TRUE(Frame(state, targets).empty()) << frame;
    EXPECT_EQ(Frame(state, targets), moveTo(500, 300));
    for (int frame = 1; frame < GamepadMapper::kRepeatEvery; ++frame)
        ASSERT_TRUE(Frame(state, targets).empty()) << frame;
    EXPECT_EQ(Frame(state, targets), moveTo(550, 300));
    // Down pressed as well: nothing lies that way, and Right repeats no more.
    state.buttons |= uint32_t(PadButton::Down);
    for (int frame = 0; frame <= GamepadMapper::kRepeatDelay + GamepadMapper::kRepeatEvery; ++frame)
        ASSERT_TRUE(Frame(state, targets).empty()) << frame;
    // The stick still moves the pointer freely.
    state.stickX = 32767;
    EXPECT_EQ(Frame(state, targets), moveTo(563, 300));
    // A screen without targets: the held d-pad moves the pointer by steps.
    state.stickX = 0;
    targets.any = false;
    EXPECT_EQ(Frame(state, targets), moveTo(569, 306));
    EXPECT_EQ(Frame(state, targets), moveTo(575, 312));
}

}  // namespace
