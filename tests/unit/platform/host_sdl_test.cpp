// The SDL host on SDL's dummy video driver, both ways of presenting (SDL's renderer, here its
// software one, and the window's own surface): no display needed.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "platform/sdl/sdl_host.h"
#include "platform/virtual_keys.h"

namespace {

using platform::SdlHost;

struct Seen {
    uint32_t message;
    WPARAM wParam;
    LPARAM lParam;
};

SdlHost* g_host = nullptr;
std::vector<Seen> g_seen;

LRESULT Procedure(WindowHandle window, uint32_t message, WPARAM wParam, LPARAM lParam) {
    g_seen.push_back({message, wParam, lParam});
    return g_host->DefWindowProc(window, message, wParam, lParam);
}

class SdlHostTest : public ::testing::TestWithParam<platform::SdlPresentation> {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_RENDER_DRIVER", "software", 1);
        m_Host = std::make_unique<SdlHost>(
            platform::SdlHostOptions{.scale = 2, .presentation = GetParam()});
        g_host = m_Host.get();
        g_seen.clear();
        platform::WindowDesc desc;
        desc.title = "\x83\x65\x83\x58\x83\x67";  // テスト
        desc.procedure = Procedure;
        m_Window = m_Host->CreateWindow(desc);
        if (!m_Window) GTEST_SKIP() << "SDL off-screen video is not available";
        m_Host->PumpMessages();
    }
    void TearDown() override {
        m_Host.reset();
        g_host = nullptr;
    }

    // The id SDL gave the one window there is.
    static uint32_t WindowId() {
        for (uint32_t id = 1; id < 64; ++id)
            if (SDL_GetWindowFromID(id)) return id;
        return 0;
    }

    // SDL reports the pointer at (x, y) of the window; the host pumps it.
    void MovePointer(int x, int y) {
        SDL_Event event{};
        event.type = SDL_MOUSEMOTION;
        event.motion.windowID = WindowId();
        event.motion.x = x;
        event.motion.y = y;
        SDL_PushEvent(&event);
        m_Host->PumpMessages();
    }

    // The player makes the window width x height; the host pumps the news.
    void ResizeWindow(int width, int height) {
        SDL_SetWindowSize(SDL_GetWindowFromID(WindowId()), width, height);
        SDL_Event resized{};
        resized.type = SDL_WINDOWEVENT;
        resized.window.windowID = WindowId();
        resized.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
        SDL_PushEvent(&resized);
        m_Host->PumpMessages();
    }

    // Presents rectangles of a frame (none: all of it), pumps, and captures the window.
    void PresentAndCapture(const platform::FrameView& view, const RECT* rects, size_t count,
                           std::vector<uint32_t>& pixels, SIZE& size) {
        ASSERT_TRUE(m_Host->Present(m_Window, view, rects, count));
        m_Host->PumpMessages();
        ASSERT_TRUE(m_Host->CaptureWindow(m_Window, pixels, size));
    }

    std::vector<Seen> Messages(uint32_t kind) {
        std::vector<Seen> out;
        for (const Seen& s : g_seen)
            if (s.message == kind) out.push_back(s);
        return out;
    }

    std::unique_ptr<SdlHost> m_Host;
    WindowHandle m_Window = nullptr;
};

TEST_P(SdlHostTest, PresentedRectanglesReachTheScaledWindow) {
    std::vector<uint32_t> frame(800 * 600, 0x00112233);
    platform::FrameView view{reinterpret_cast<const uint8_t*>(frame.data()), 800, 600, 3200, 32};
    const RECT dirty{0, 0, 400, 600};
    std::vector<uint32_t> pixels;
    SIZE size;
    PresentAndCapture(view, &dirty, 1, pixels, size);
    ASSERT_EQ(size, (SIZE{1600, 1200}));
    EXPECT_EQ(pixels[size_t(600) * 1600 + 100], 0x112233u);  // client (50, 300), doubled
    EXPECT_EQ(pixels[size_t(600) * 1600 + 1500], 0u);        // right half was not presented
}

TEST_P(SdlHostTest, MouseIsMappedBackToClientPixels) {
    MovePointer(300, 100);
    auto moves = Messages(WM_MOUSEMOVE);
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(GET_X_LPARAM(moves[0].lParam), 150);
    EXPECT_EQ(GET_Y_LPARAM(moves[0].lParam), 50);
}

// Full screen on the dummy desktop (1024 x 768) scales by 1.28: a presented pixel and a
// click land on the same client pixel, and the caption strip covers the top while shown.
TEST_P(SdlHostTest, FullScreenScalesPicturesAndPointerAlike) {
    ASSERT_TRUE(m_Host->SetFullScreen(m_Window, 32));
    std::vector<uint32_t> frame(800 * 600, 0);
    for (int row = 290; row < 310; ++row)  // a block: the renderer smooths in full screen
        std::fill_n(frame.begin() + row * 800 + 490, 20, 0x00ABCDEFu);
    platform::FrameView view{reinterpret_cast<const uint8_t*>(frame.data()), 800, 600, 3200, 32};
    ASSERT_TRUE(m_Host->Present(m_Window, view, nullptr, 0));
    m_Host->PumpMessages();
    std::vector<uint32_t> pixels;
    SIZE size;
    ASSERT_TRUE(m_Host->CaptureWindow(m_Window, pixels, size));
    ASSERT_EQ(size, (SIZE{1024, 768}));
    const int x = 640, y = 384;  // its middle inside client pixel (500, 300) at 1.28
    EXPECT_EQ(pixels[size_t(y) * 1024 + x], 0xABCDEFu);

    MovePointer(x, y);
    auto moves = Messages(WM_MOUSEMOVE);
    ASSERT_FALSE(moves.empty());
    EXPECT_EQ(GET_X_LPARAM(moves.back().lParam), 500);
    EXPECT_EQ(GET_Y_LPARAM(moves.back().lParam), 300);

    ASSERT_TRUE(m_Host->ShowCaptionStrip(m_Window, true));
    m_Host->PumpMessages();
    ASSERT_TRUE(m_Host->CaptureWindow(m_Window, pixels, size));
    EXPECT_NE(pixels[size_t(5) * 1024 + 10], 0u);  // the strip's bar
    ASSERT_TRUE(m_Host->ShowCaptionStrip(m_Window, false));
    m_Host->PumpMessages();
    ASSERT_TRUE(m_Host->CaptureWindow(m_Window, pixels, size));
    EXPECT_EQ(pixels[size_t(5) * 1024 + 10], 0u);  // the frame again
    EXPECT_EQ(pixels[size_t(y) * 1024 + x], 0xABCDEFu);
}

// A window the player made 1000 x 1000: the picture is fitted (1.25, letterboxed top and
// bottom), the pointer maps back onto it, and a notice covers its bottom rows until its time
// is up.
TEST_P(SdlHostTest, ResizedWindowFitsPicturePointerAndNotice) {
    ResizeWindow(1000, 1000);

    std::vector<uint32_t> frame(800 * 600, 0x00112233);
    platform::FrameView view{reinterpret_cast<const uint8_t*>(frame.data()), 800, 600, 3200, 32};
    ASSERT_TRUE(m_Host->Present(m_Window, view, nullptr, 0));
    m_Host->PumpMessages();
    std::vector<uint32_t> pixels;
    SIZE size;
    ASSERT_TRUE(m_Host->CaptureWindow(m_Window, pixels, size));
    ASSERT_EQ(size, (SIZE{1000, 1000}));
    EXPECT_EQ(pixels[size_t(50) * 1000 + 500], 0u);  // the letterbox
    EXPECT_EQ(pixels[size_t(500) * 1000 + 500], 0x112233u);

    MovePointer(500, 500);
    auto moves = Messages(WM_MOUSEMOVE);
    ASSERT_FALSE(moves.empty());
    EXPECT_EQ(GET_X_LPARAM(moves.back().lParam), 400);
    EXPECT_EQ(GET_Y_LPARAM(moves.back().lParam), 300);

    const size_t noticeRow = size_t(875 - 5) * 1000 + 500;  // the picture ends at row 875
    ASSERT_TRUE(m_Host->ShowNotice(m_Window, "Saved", 50));
    m_Host->PumpMessages();
    ASSERT_TRUE(m_Host->CaptureWindow(m_Window, pixels, size));
    EXPECT_NE(pixels[noticeRow], 0x112233u);
    EXPECT_EQ(pixels[size_t(500) * 1000 + 500], 0x112233u);
    SDL_Delay(80);
    m_Host->PumpMessages();
    ASSERT_TRUE(m_Host->CaptureWindow(m_Window, pixels, size));
    EXPECT_EQ(pixels[noticeRow], 0x112233u);
}

// A window at the client's own size: frames reach the window and the kept picture alike,
// and a notice stays over the bottom rows when a frame is presented under it.
TEST_P(SdlHostTest, UnscaledFramesReachWindowAndContentsUnderTheNotice) {
    ResizeWindow(800, 600);

    std::vector<uint32_t> frame(800 * 600, 0xAB112233);  // the fourth byte is not colour
    platform::FrameView view{reinterpret_cast<const uint8_t*>(frame.data()), 800, 600, 3200, 32};
    ASSERT_TRUE(m_Host->Present(m_Window, view, nullptr, 0));
    m_Host->PumpMessages();
    ASSERT_TRUE(m_Host->ShowNotice(m_Window, "Saved", 60000));
    m_Host->PumpMessages();

    std::fill(frame.begin() + 500 * 800, frame.end(), 0x00445566u);
    const RECT bottom{0, 500, 800, 600};
    std::vector<uint32_t> pixels;
    SIZE size;
    PresentAndCapture(view, &bottom, 1, pixels, size);
    ASSERT_EQ(size, (SIZE{800, 600}));
    EXPECT_EQ(pixels[size_t(300) * 800 + 400], 0x112233u);
    EXPECT_EQ(pixels[size_t(550) * 800 + 400], 0x445566u);
    EXPECT_NE(pixels[size_t(595) * 800 + 400], 0x445566u);  // the notice
    std::vector<uint32_t> client;
    ASSERT_TRUE(m_Host->GetClientPixels(m_Window, client, size));
    EXPECT_EQ(client[size_t(300) * 800 + 400], 0x112233u);
    EXPECT_EQ(client[size_t(595) * 800 + 400], 0x445566u);
}

TEST_P(SdlHostTest, KeysBecomeVirtualKeysAndAltEnterAsksForFullScreen) {
    auto push = [](uint32_t type, SDL_Scancode code, uint16_t mod) {
        SDL_Event event{};
        event.type = type;
        event.key.keysym.scancode = code;
        event.key.keysym.mod = mod;
        event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        SDL_PushEvent(&event);
    };
    ASSERT_TRUE(m_Host->IsActive(m_Window));
    push(SDL_KEYDOWN, SDL_SCANCODE_RETURN, 0);
    push(SDL_KEYDOWN, SDL_SCANCODE_LCTRL, 0);
    m_Host->PumpMessages();
    uint8_t state[256];
    m_Host->GetKeyboardState(state);
    EXPECT_TRUE(state[VK_RETURN] & platform::kKeyDown);
    EXPECT_TRUE(state[VK_CONTROL] & platform::kKeyDown);
    auto downs = Messages(WM_KEYDOWN);
    ASSERT_EQ(downs.size(), 2u);
    EXPECT_EQ(downs[0].wParam, VK_RETURN);
    EXPECT_EQ(downs[1].wParam, VK_CONTROL);

    push(SDL_KEYDOWN, SDL_SCANCODE_RETURN, KMOD_LALT);
    m_Host->PumpMessages();
    auto commands = Messages(WM_SYSCOMMAND);
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].wParam, SC_MAXIMIZE);
}

TEST_P(SdlHostTest, TextInputBecomesShiftJisCompositions) {
    ASSERT_TRUE(m_Host->SetImeOpen(m_Window, true));
    SDL_Event editing{};
    editing.type = SDL_TEXTEDITING;
    std::snprintf(editing.edit.text, sizeof editing.edit.text, "%s",
                  "\xE3\x81\x8B\xE3\x81\xAA");  // かな
    editing.edit.start = 1;                     // the caret after the first character
    SDL_PushEvent(&editing);
    m_Host->PumpMessages();
    EXPECT_EQ(m_Host->GetCompositionString(m_Window, GCS_COMPSTR), "\x82\xA9\x82\xC8");
    EXPECT_EQ(m_Host->GetCompositionCursor(m_Window), 2);

    SDL_Event input{};
    input.type = SDL_TEXTINPUT;
    std::snprintf(input.text.text, sizeof input.text.text, "%s", "\xE4\xBB\xAE");  // 仮
    SDL_PushEvent(&input);
    m_Host->PumpMessages();
    EXPECT_EQ(m_Host->GetCompositionString(m_Window, GCS_RESULTSTR), "\x89\xBC");
    EXPECT_EQ(Messages(WM_IME_STARTCOMPOSITION).size(), 1u);
    EXPECT_EQ(Messages(WM_IME_ENDCOMPOSITION).size(), 1u);
}

TEST_P(SdlHostTest, FullScreenReportsTheEmulatedDepth) {
    ASSERT_TRUE(m_Host->SetFullScreen(m_Window, 16));
    EXPECT_EQ(m_Host->GetDesktopBitsPerPixel(), 16);
    ASSERT_TRUE(m_Host->ShowCaptionStrip(m_Window, true));
    m_Host->PumpMessages();
    ASSERT_TRUE(m_Host->SetFullScreen(m_Window, 0));
    EXPECT_EQ(m_Host->GetDesktopBitsPerPixel(), 32);
    EXPECT_FALSE(m_Host->IsCaptionStripShown(m_Window));
}

TEST_P(SdlHostTest, WindowCloseBecomesWmClose) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = SDL_WINDOWEVENT_CLOSE;
    event.window.windowID = WindowId();
    SDL_PushEvent(&event);
    m_Host->PumpMessages();
    EXPECT_EQ(Messages(WM_CLOSE).size(), 1u);
    EXPECT_FALSE(m_Host->IsWindow(m_Window));  // the default handling destroyed it
}

TEST_P(SdlHostTest, WaitingForInputEndsOnAnEventAndLeavesItQueued) {
    ASSERT_TRUE(m_Host->CanWaitForInput());
    // Nothing arrives: the time runs out (and the next pump still takes every event).
    EXPECT_FALSE(m_Host->WaitForInput(20));
    g_seen.clear();
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.windowID = WindowId();
    event.motion.x = 30;
    event.motion.y = 40;
    SDL_PushEvent(&event);
    EXPECT_TRUE(m_Host->WaitForInput(60000));
    m_Host->PumpMessages();
    EXPECT_EQ(Messages(WM_MOUSEMOVE).size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Presentations, SdlHostTest,
                         ::testing::Values(platform::SdlPresentation::Gpu,
                                           platform::SdlPresentation::Software),
                         [](const auto& info) {
                             return info.param == platform::SdlPresentation::Gpu ? "Renderer"
                                                                                 : "Surface";
                         });

}  // namespace
