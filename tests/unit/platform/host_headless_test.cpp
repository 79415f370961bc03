/*
 * Tests the headless host by giving it one window whose procedure, RecordingProcedure, logs each
 * message with its frame into a Recorder held as the window's user data, then hands the message on
 * to DefWindowProc. Input reaches the host either as a parsed script through AddInput or as single
 * events through Inject(frame, event), and each PumpMessages call runs one frame. The fixture
 * installs the host with SetHost before creating the window and clears it in TearDown, because the
 * procedure finds the host through GetHost. Tests compare recorded messages, key state, painted
 * areas, presented pixels, IME strings and message box answers with expected values.
 */
#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include <cstdio>
#include <filesystem>
#include <thread>

#include "platform/headless/headless_host.h"
#include "platform/virtual_keys.h"

namespace {

using platform::HeadlessHost;
using platform::InputEvent;
using Kind = InputEvent::Kind;

// One dispatched message; the defaulted == compares all four fields, so whole vectors of these can
// be checked with a single EXPECT_EQ.
struct Message {
    // Frame the message was dispatched in, matching the frame numbers given to Inject and to
    // scripts: an event injected at frame 0 is recorded with frame 0 after the first pump.
    uint64_t frame;
    uint32_t message;
    WPARAM wParam;
    LPARAM lParam;
    friend bool operator==(const Message&, const Message&) = default;
};

// Records every message and passes it on to the default handling.
struct Recorder {
    HeadlessHost* host = nullptr;
    // Every message in dispatch order; tests clear it to check only what comes later.
    std::vector<Message> messages;
    // What each IME message's handler read: the composition (or, at the end, the result).
    std::vector<std::string> imeTexts;

    // Returns copies of the recorded messages whose kind is in the list, in recorded order,
    // without removing any, so repeated calls see the same messages.
    std::vector<Message> Take(std::initializer_list<uint32_t> kinds) {
        std::vector<Message> picked;
        for (const Message& m : messages)
            if (std::find(kinds.begin(), kinds.end(), m.message) != kinds.end())
                picked.push_back(m);
        return picked;
    }
};

// Valid only while the global host is a HeadlessHost, because the result of GetHost is cast to one
// without checking.
LRESULT RecordingProcedure(WindowHandle window, uint32_t message, WPARAM wParam, LPARAM lParam) {
    auto& host = static_cast<HeadlessHost&>(platform::GetHost());
    auto* recorder = static_cast<Recorder*>(host.GetUserData(window));
    // The stamp is GetFrame() - 1 because the counter already counts the frame being pumped: a
    // message posted before the first pump is stamped 0.
    if (recorder) recorder->messages.push_back({host.GetFrame() - 1, message, wParam, lParam});
    // Both composition updates and the end message record a string, so tests can see what each
    // handler could read at the moment it ran.
    if (recorder && (message == WM_IME_COMPOSITION || message == WM_IME_ENDCOMPOSITION)) {
        // The end message and an update carrying GCS_RESULTSTR read the confirmed text; an update
        // flagged GCS_COMPSTR | GCS_CURSORPOS reads the text still being composed.
        const bool result = message == WM_IME_ENDCOMPOSITION || (lParam & GCS_RESULTSTR);
        recorder->imeTexts.push_back(
            host.GetCompositionString(window, result ? GCS_RESULTSTR : GCS_COMPSTR));
    }
    // Forwarding keeps the default behaviour the tests rely on, such as destroying the window
    // after WM_CLOSE and erasing inside BeginPaint.
    return host.DefWindowProc(window, message, wParam, lParam);
}

class HeadlessHostTest : public ::testing::Test {
protected:
    // The host must be global before CreateWindow, since WM_CREATE already reaches
    // RecordingProcedure, which looks the host up.
    void SetUp() override {
        platform::SetHost(&m_Host);
        m_Recorder.host = &m_Host;
        platform::WindowDesc desc;
        desc.title = "Test";
        desc.procedure = RecordingProcedure;
        desc.userData = &m_Recorder;
        desc.style |= WS_MAXIMIZEBOX;
        m_Window = m_Host.CreateWindow(desc);
        // An assertion failing in SetUp ends the test before its body runs.
        ASSERT_NE(m_Window, nullptr);
    }
    void TearDown() override { platform::SetHost(nullptr); }

    // Each PumpMessages call is one frame, so Pump(n) runs frames 0 to n - 1 on a fresh host.
    void Pump(int frames) {
        for (int i = 0; i < frames; ++i) m_Host.PumpMessages();
    }

    HeadlessHost m_Host;
    Recorder m_Recorder;
    WindowHandle m_Window = nullptr;
};

// A new window is active at 800 x 600 and, after creation and activation, gets a single paint
// whose BeginPaint sends WM_ERASEBKGND.
TEST_F(HeadlessHostTest, NewWindowIsActiveAndPaintsOnceErasingFirst) {
    EXPECT_TRUE(m_Host.IsActive(m_Window));
    EXPECT_EQ(m_Host.GetClientSize(m_Window), (SIZE{800, 600}));
    Pump(2);
    std::vector<uint32_t> kinds;
    for (const Message& m : m_Recorder.messages) kinds.push_back(m.message);
    EXPECT_EQ(kinds, (std::vector<uint32_t>{WM_CREATE, WM_ACTIVATEAPP, WM_ACTIVATE, WM_PAINT,
                                            WM_ERASEBKGND}));
    // Erasing happens inside the paint (BeginPaint), once; the second frame paints nothing.
}

// Script lines are a frame then a command: a click presses at its frame and releases at the next,
// a key is likewise pressed then released a frame later, and a down only presses.
TEST_F(HeadlessHostTest, ScriptedInputArrivesAtItsFrameWithTheUsualPacking) {
    m_Host.AddInput(
        platform::ParseInputScript("2 click 10 20\n"
                                   "3 wheel 2\n"
                                   "3 wheel -1\n"
                                   "4 key RETURN\n"
                                   "4 down right 30 40\n"));
    Pump(6);
    auto mouse = m_Recorder.Take(
        {WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP, WM_RBUTTONDOWN, WM_MOUSEWHEEL});
    // Screen position of client (0, 0), needed because wheel messages carry screen coordinates
    // while button messages carry client ones.
    const POINT origin = [&] {
        POINT p{};
        m_Host.ClientToScreen(m_Window, p);
        return p;
    }();
    const std::vector<Message> expected = {
        {2, WM_MOUSEMOVE, 0, MAKELPARAM(10, 20)},
        {2, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 20)},
        {3, WM_LBUTTONUP, 0, MAKELPARAM(10, 20)},
        // Toward the user is a negative delta, 120 per notch.
        {3, WM_MOUSEWHEEL, MAKEWPARAM(0, -240), MAKELPARAM(origin.x + 10, origin.y + 20)},
        {3, WM_MOUSEWHEEL, MAKEWPARAM(0, 120), MAKELPARAM(origin.x + 10, origin.y + 20)},
        {4, WM_MOUSEMOVE, 0, MAKELPARAM(30, 40)},
        {4, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(30, 40)},
    };
    EXPECT_EQ(mouse, expected);
    // A script wheel of 2 gives a delta of -240, and -240 / -120 recovers the 2 notches.
    EXPECT_EQ(GET_WHEEL_DELTA_WPARAM(mouse[3].wParam) / -WHEEL_DELTA, 2);

    auto keys = m_Recorder.Take({WM_KEYDOWN, WM_KEYUP});
    ASSERT_EQ(keys.size(), 2u);
    // lParam 1 is a repeat count of 1 with no other bits set on the press.
    EXPECT_EQ(keys[0], (Message{4, WM_KEYDOWN, VK_RETURN, 1}));
    EXPECT_EQ(keys[1].frame, 5u);
    EXPECT_EQ(keys[1].wParam, VK_RETURN);
    // Bits 30 and 31 of the release lParam are both set, so shifting right by 30 gives 3.
    EXPECT_EQ(uint32_t(keys[1].lParam) >> 30, 3u);  // was down, released
}

// The first press of control sets both its down and toggled bits, also mirrored in VK_LCONTROL,
// and a button pressed while control is held carries MK_CONTROL.
TEST_F(HeadlessHostTest, KeyboardStateFollowsKeysAndIsClearedOnDeactivation) {
    uint8_t state[256];
    m_Host.Inject(0, {.kind = Kind::KeyDown, .key = VK_CONTROL});
    m_Host.Inject(0, {.kind = Kind::ButtonDown, .x = 5, .y = 5});
    Pump(1);
    ASSERT_TRUE(m_Host.GetKeyboardState(state));
    EXPECT_EQ(state[VK_CONTROL], platform::kKeyDown | platform::kKeyToggled);
    EXPECT_EQ(state[VK_LCONTROL], platform::kKeyDown | platform::kKeyToggled);
    EXPECT_TRUE(state[VK_LBUTTON] & platform::kKeyDown);
    EXPECT_EQ(m_Recorder.Take({WM_LBUTTONDOWN}).at(0).wParam, MK_LBUTTON | MK_CONTROL);

    // These land in frame 1, and the deactivation in frame 2, so the next single pump still shows
    // space held down.
    m_Host.Inject(1, {.kind = Kind::KeyUp, .key = VK_CONTROL});
    m_Host.Inject(1, {.kind = Kind::KeyDown, .key = VK_SPACE});
    m_Host.Inject(2, {.kind = Kind::Activate, .value = 0});
    Pump(1);
    m_Host.GetKeyboardState(state);
    // After the release only the toggled bit is left.
    EXPECT_EQ(state[VK_CONTROL], platform::kKeyToggled);
    EXPECT_TRUE(state[VK_SPACE] & platform::kKeyDown);
    // This pump runs frame 2: deactivation clears the down bits of space and the left button, and
    // the window gets WM_ACTIVATE then WM_ACTIVATEAPP, the first two of the four being from
    // creation.
    Pump(1);
    EXPECT_FALSE(m_Host.IsActive(m_Window));
    m_Host.GetKeyboardState(state);
    EXPECT_FALSE(state[VK_SPACE] & platform::kKeyDown);
    EXPECT_FALSE(state[VK_LBUTTON] & platform::kKeyDown);
    auto activation = m_Recorder.Take({WM_ACTIVATE, WM_ACTIVATEAPP});
    ASSERT_EQ(activation.size(), 4u);
    EXPECT_EQ(activation[2], (Message{2, WM_ACTIVATE, WA_INACTIVE, 0}));
    EXPECT_EQ(activation[3], (Message{2, WM_ACTIVATEAPP, 0, 0}));
    // No key messages reach an inactive window.
    m_Host.Inject(3, {.kind = Kind::KeyDown, .key = VK_ESCAPE});
    // Take leaves messages in place, so the count before the pump is the baseline for spotting a
    // new key-down.
    size_t before = m_Recorder.Take({WM_KEYDOWN}).size();
    Pump(1);
    EXPECT_EQ(m_Recorder.Take({WM_KEYDOWN}).size(), before);
}

// With buttons swapped, a left press appears as VK_RBUTTON in the key state while the procedure
// still gets WM_LBUTTONDOWN.
TEST_F(HeadlessHostTest, SwappedButtonsShowInTheKeyState) {
    m_Host.SetMouseButtonsSwapped(true);
    m_Host.Inject(0, {.kind = Kind::ButtonDown, .button = InputEvent::kLeft, .x = 5, .y = 5});
    Pump(1);
    uint8_t state[256];
    m_Host.GetKeyboardState(state);
    EXPECT_TRUE(m_Host.AreMouseButtonsSwapped());
    EXPECT_TRUE(state[VK_RBUTTON] & platform::kKeyDown);
    EXPECT_FALSE(state[VK_LBUTTON] & platform::kKeyDown);
    EXPECT_EQ(m_Recorder.Take({WM_LBUTTONDOWN}).size(), 1u);
}

// x = 900 lies past the 800-pixel width and x = -5 before it, so neither produces a message or
// button state, yet the cursor ends at the last position given.
TEST_F(HeadlessHostTest, MouseOutsideTheClientAreaMovesTheCursorOnly) {
    m_Host.Inject(0, {.kind = Kind::Move, .x = 900, .y = 10});
    m_Host.Inject(0, {.kind = Kind::ButtonDown, .x = -5, .y = 10});
    Pump(1);
    EXPECT_TRUE(m_Recorder.Take({WM_MOUSEMOVE, WM_LBUTTONDOWN}).empty());
    uint8_t state[256];
    m_Host.GetKeyboardState(state);
    EXPECT_FALSE(state[VK_LBUTTON] & platform::kKeyDown);
    POINT cursor;
    m_Host.GetCursorPos(cursor);
    m_Host.ScreenToClient(m_Window, cursor);
    EXPECT_EQ(cursor, (POINT{-5, 10}));
}

// The close scripted at frame 1 needs a second pump; WM_CLOSE and the WM_DESTROY from the default
// handling share frame 1, after which the handle is no longer a window and posting to it fails.
TEST_F(HeadlessHostTest, CloseReachesTheProcedureAndTheDefaultDestroys) {
    m_Host.AddInput(platform::ParseInputScript("1 close"));
    Pump(2);
    EXPECT_EQ(m_Recorder.Take({WM_CLOSE, WM_DESTROY}),
              (std::vector<Message>{{1, WM_CLOSE, 0, 0}, {1, WM_DESTROY, 0, 0}}));
    EXPECT_FALSE(m_Host.IsWindow(m_Window));
    EXPECT_FALSE(m_Host.PostMessage(m_Window, WM_USER, 0, 0));
}

TEST_F(HeadlessHostTest, InvalidAreaIsPaintedOnceAndErasedOnlyWhenAsked) {
    // Clearing after the first paint leaves only the messages caused by the steps below.
    Pump(1);  // the first paint
    m_Recorder.messages.clear();
    const RECT a{10, 10, 20, 20}, b{100, 5, 120, 700};
    // Passing false asks for no erase; calling BeginPaint and EndPaint directly validates the
    // area, so the next pump has nothing to paint.
    m_Host.InvalidateRect(m_Window, &a, false);
    m_Host.InvalidateRect(m_Window, &b, false);
    const RECT painted = m_Host.BeginPaint(m_Window);
    m_Host.EndPaint(m_Window);
    EXPECT_EQ(painted, (RECT{10, 5, 120, 600}));  // the union, clipped to the client area
    Pump(1);
    EXPECT_TRUE(m_Recorder.Take({WM_PAINT, WM_ERASEBKGND}).empty());  // nothing left to paint

    // A null rectangle invalidates the whole client area, and true asks for erasing, which brings
    // WM_ERASEBKGND inside the paint.
    m_Host.InvalidateRect(m_Window, nullptr, true);
    Pump(1);
    std::vector<uint32_t> kinds;
    for (const Message& m : m_Recorder.messages) kinds.push_back(m.message);
    EXPECT_EQ(kinds, (std::vector<uint32_t>{WM_PAINT, WM_ERASEBKGND}));
    // A minimised window is not painted until it is restored.
    m_Recorder.messages.clear();
    // The invalidation made while minimised is held back and painted once on the pump after the
    // restore.
    m_Host.ShowWindow(m_Window, platform::ShowCommand::Minimize);
    m_Host.InvalidateRect(m_Window, nullptr, false);
    Pump(1);
    EXPECT_TRUE(m_Recorder.Take({WM_PAINT}).empty());
    m_Host.ShowWindow(m_Window, platform::ShowCommand::Restore);
    Pump(1);
    EXPECT_EQ(m_Recorder.Take({WM_PAINT}).size(), 1u);
}

// Text arriving while the IME is closed produces no IME messages at all.
TEST_F(HeadlessHostTest, TypedTextArrivesAsAComposition) {
    auto ime = [&] {
        return m_Recorder.Take(
            {WM_IME_STARTCOMPOSITION, WM_IME_COMPOSITION, WM_IME_ENDCOMPOSITION});
    };
    m_Host.Inject(0, {.kind = Kind::Text, .text = "lost"});  // the IME is closed
    Pump(1);
    EXPECT_TRUE(ime().empty());

    ASSERT_TRUE(m_Host.SetImeOpen(m_Window, true));
    EXPECT_TRUE(m_Host.IsImeOpen(m_Window));
    m_Host.Inject(1, {.kind = Kind::Compose, .text = "\x82\xA9\x82\xC8"});  // かな
    Pump(1);
    // The cursor reported is 4, the composed string's length in bytes.
    EXPECT_EQ(m_Host.GetCompositionString(m_Window, GCS_COMPSTR), "\x82\xA9\x82\xC8");
    EXPECT_EQ(m_Host.GetCompositionCursor(m_Window), 4);
    // Confirming text ends the open composition: an update flagged GCS_RESULTSTR, then the end
    // message, both in frame 2.
    m_Host.Inject(2, {.kind = Kind::Text, .text = "\x89\xBC"});  // 仮
    Pump(1);
    EXPECT_EQ(ime(), (std::vector<Message>{{1, WM_IME_STARTCOMPOSITION, 0, 0},
                                           {1, WM_IME_COMPOSITION, 0, GCS_COMPSTR | GCS_CURSORPOS},
                                           {2, WM_IME_COMPOSITION, 0, GCS_RESULTSTR},
                                           {2, WM_IME_ENDCOMPOSITION, 0, 0}}));
    // The result stays readable for the handler of the end message.
    EXPECT_EQ(m_Host.GetCompositionString(m_Window, GCS_RESULTSTR), "\x89\xBC");
    EXPECT_EQ(m_Host.GetCompositionString(m_Window, GCS_COMPSTR), "");

    // Cancelling, closing or losing the focus ends a composition with nothing confirmed.
    m_Recorder.messages.clear();
    // Composing at frame 3 gives a start and an update; the first cancel adds the end message,
    // making three, and the second cancel adds nothing because no composition is open.
    m_Host.Inject(3, {.kind = Kind::Compose, .text = "a"});
    Pump(1);
    m_Host.CancelComposition(m_Window);
    m_Host.CancelComposition(m_Window);  // nothing left to end
    Pump(1);
    EXPECT_EQ(ime().size(), 3u);
    EXPECT_EQ(ime().back().message, WM_IME_ENDCOMPOSITION);
    EXPECT_EQ(m_Host.GetCompositionString(m_Window, GCS_RESULTSTR), "");
    m_Host.SetImeOpen(m_Window, false);
    EXPECT_FALSE(m_Host.IsImeOpen(m_Window));
}

// All four events are queued for frame 0: each composing step records its text once, and each
// confirmed text records it twice, once for its result update and once for its end message, giving
// six entries.
TEST_F(HeadlessHostTest, EachImeMessageReadsWhatItAnnounced) {
    // Text typed faster than the game pumps: every handler still reads its own text.
    ASSERT_TRUE(m_Host.SetImeOpen(m_Window, true));
    m_Host.Inject(0, {.kind = Kind::Compose, .text = "a"});
    m_Host.Inject(0, {.kind = Kind::Compose, .text = "ab"});
    m_Host.Inject(0, {.kind = Kind::Text, .text = "AB"});
    m_Host.Inject(0, {.kind = Kind::Text, .text = "c"});
    Pump(1);
    EXPECT_EQ(m_Recorder.imeTexts, (std::vector<std::string>{"a", "ab", "AB", "AB", "c", "c"}));
    // Outside the handlers the present state shows.
    EXPECT_EQ(m_Host.GetCompositionString(m_Window, GCS_RESULTSTR), "c");
}

// The candidate area is the rectangle last set, and a null pointer resets it to an empty RECT.
TEST_F(HeadlessHostTest, CandidateWindowFollowsTheCaret) {
    const RECT caret{265, 161, 266, 181};
    m_Host.SetCandidateWindow(m_Window, &caret);
    EXPECT_EQ(m_Host.GetCandidateArea(), caret);
    m_Host.SetCandidateWindow(m_Window, nullptr);
    EXPECT_EQ(m_Host.GetCandidateArea(), RECT{});
}

// The post from the other thread is only queued; it reaches the procedure during the next pump,
// stamped frame 0.
TEST_F(HeadlessHostTest, PostMessageFromAnotherThreadIsDispatchedByThePump) {
    std::thread poster([&] { EXPECT_TRUE(m_Host.PostMessage(m_Window, WM_USER + 5, 7, 9)); });
    poster.join();
    Pump(1);
    EXPECT_EQ(m_Recorder.Take({WM_USER + 5}), (std::vector<Message>{{0, WM_USER + 5, 7, 9}}));
}

// A 16-bit frame whose pixels encode their position.
std::vector<uint8_t> TestFrame565(int width, int height, int pitch) {
    std::vector<uint8_t> pixels(size_t(pitch) * height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Red holds x & 31, green y & 63, and blue is 31; for x = 12, y = 25 the value is
            // 0x6000 | 0x320 | 0x1F = 0x633F, stored low byte first as 0x3F then 0x63.
            uint16_t v = uint16_t(((x & 31) << 11) | ((y & 63) << 5) | 31);
            pixels[size_t(y) * pitch + x * 2] = uint8_t(v);
            pixels[size_t(y) * pitch + x * 2 + 1] = uint8_t(v >> 8);
        }
    }
    return pixels;
}

TEST_F(HeadlessHostTest, PresentCopiesOnlyTheDirtyRectanglesConverted) {
    auto pixels = TestFrame565(800, 600, 1600);
    platform::FrameView frame{pixels.data(), 800, 600, 1600, 16};
    const RECT dirty[] = {{10, 20, 30, 40}, {790, 590, 900, 900}};
    // The second dirty rectangle runs past the 800 x 600 frame and is clipped rather than
    // rejected.
    ASSERT_TRUE(m_Host.Present(m_Window, frame, dirty, 2));
    SIZE size;
    // The copy holds three bytes per pixel in rows of exactly 800 pixels.
    auto rgb = m_Host.GetFrameRgb(&size);
    ASSERT_EQ(size, (SIZE{800, 600}));
    // Packs pixel (x, y) as 0xRRGGBB; at (12, 25) the widened channels are red 96 | 3 = 99, green
    // 100 | 1 = 101 and blue 255.
    auto at = [&](int x, int y) {
        const uint8_t* p = &rgb[(size_t(y) * 800 + x) * 3];
        return (uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | p[2];
    };
    // (x 12 -> red 12 widened, y 25 -> green 25 widened, blue 31 -> 255)
    EXPECT_EQ(at(12, 25), (uint32_t((12 << 3) | (12 >> 2)) << 16) |
                              (uint32_t((25 << 2) | (25 >> 4)) << 8) | 0xFF);
    EXPECT_EQ(at(9, 25), 0u);  // outside the dirty rectangles: still black
    EXPECT_EQ(at(12, 40), 0u);
    EXPECT_NE(at(799, 599), 0u);  // the second rectangle, clipped to the window
    EXPECT_EQ(m_Host.GetPresentCount(), 1u);

    // A pitch of 100 bytes is less than 800 pixels times 2 bytes, so the frame is refused.
    platform::FrameView broken{pixels.data(), 800, 600, 100, 16};  // pitch too small
    EXPECT_FALSE(m_Host.Present(m_Window, broken, nullptr, 0));
    // A frame 8 bits deep is refused.
    platform::FrameView odd{pixels.data(), 800, 600, 1600, 8};
    EXPECT_FALSE(m_Host.Present(m_Window, odd, nullptr, 0));
}

TEST_F(HeadlessHostTest, ScreenshotIsAReadablePng) {
    // A 32-bit frame is laid out blue, green, red, then an unused fourth byte.
    std::vector<uint8_t> pixels(size_t(800) * 600 * 4);
    for (size_t i = 0; i < pixels.size(); i += 4) {
        pixels[i] = 0x30;      // blue
        pixels[i + 1] = 0x20;  // green
        pixels[i + 2] = 0x10;  // red
    }
    platform::FrameView frame{pixels.data(), 800, 600, 3200, 32};
    Pump(1);  // the first paint erases the new window to black
    ASSERT_TRUE(m_Host.Present(m_Window, frame, nullptr, 0));
    // The process id in the file name keeps concurrent runs from overwriting each other's file.
    const std::string path = (std::filesystem::temp_directory_path() /
                              ("korvane_shot_" + std::to_string(::getpid()) + ".png"))
                                 .string();
    // The screenshot is an input event, so it is taken when frame 1 is pumped, after the present
    // above.
    m_Host.Inject(1, {.kind = Kind::Screenshot, .path = path});
    Pump(1);

    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_file(&image, path.c_str()));
    image.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> read(PNG_IMAGE_SIZE(image));
    ASSERT_TRUE(png_image_finish_read(&image, nullptr, read.data(), 0, nullptr));
    EXPECT_EQ(image.width, 800u);
    EXPECT_EQ(image.height, 600u);
    // The saved file decodes to exactly the host's RGB copy, and the host's frame checksum is
    // zlib's crc32 of those bytes started from 0.
    EXPECT_EQ(read, m_Host.GetFrameRgb());
    EXPECT_EQ(m_Host.GetFrameCrc(), crc32(0, read.data(), uInt(read.size())));
    EXPECT_EQ(read[0], 0x10);
    EXPECT_EQ(read[2], 0x30);
    std::filesystem::remove(path);

    // A path that cannot be written makes saving fail rather than throw.
    EXPECT_FALSE(m_Host.SaveScreenshot("/nonexistent/dir/shot.png"));
}

// Yes-no boxes follow the policy, ok-cancel boxes map yes to IDOK and no to IDCANCEL, plain ok
// boxes always give IDOK, and a script with nothing queued answers IDNO.
TEST_F(HeadlessHostTest, MessageBoxPolicies) {
    using Policy = HeadlessHost::MessageBoxPolicy;
    struct Case {
        Policy policy;
        std::vector<bool> queued;
        uint32_t type;
        int expected;
    };
    const Case cases[] = {
        {Policy::AlwaysYes, {}, MB_YESNO | MB_ICONINFORMATION, IDYES},
        {Policy::AlwaysNo, {}, MB_YESNO, IDNO},
        {Policy::AlwaysYes, {}, MB_OKCANCEL, IDOK},
        {Policy::AlwaysNo, {}, MB_OKCANCEL, IDCANCEL},
        {Policy::AlwaysNo, {}, MB_OK, IDOK},
        {Policy::Script, {true}, MB_YESNO, IDYES},
        {Policy::Script, {false}, MB_YESNO, IDNO},
        {Policy::Script, {}, MB_YESNO, IDNO},  // nothing queued: the safe answer
        {Policy::Script, {}, MB_OK, IDOK},
    };
    for (const Case& c : cases) {
        // A fresh host per case keeps queued answers from carrying over between cases.
        HeadlessHost host(false);
        host.SetMessageBoxPolicy(c.policy);
        for (bool yes : c.queued) host.QueueMessageBoxAnswer(yes);
        EXPECT_EQ(host.MessageBox(nullptr, "\x8F\x49\x97\xB9", "t", c.type), c.expected);
    }
}

// Both scripted answers are queued at frame 1; the ok box between the two yes-no boxes uses none,
// so the second yes-no box gets the second answer.
TEST_F(HeadlessHostTest, ScriptedAnswersAreUsedInOrderAndRecorded) {
    m_Host.AddInput(platform::ParseInputScript("1 msgbox no\n1 msgbox yes\n"));
    Pump(2);
    EXPECT_EQ(m_Host.MessageBox(m_Window, "a", "c", MB_YESNO), IDNO);
    EXPECT_EQ(m_Host.MessageBox(m_Window, "b", "c", MB_OK), IDOK);  // takes no answer
    EXPECT_EQ(m_Host.MessageBox(m_Window, "c", "c", MB_YESNO), IDYES);
    auto boxes = m_Host.GetMessageBoxes();
    ASSERT_EQ(boxes.size(), 3u);
    EXPECT_EQ(boxes[0].text, "a");
    EXPECT_EQ(boxes[0].frame, 1u);
    EXPECT_EQ(boxes[2].answer, IDYES);
}

// Only 16 and 32 are supported: 15 is accepted because it is tested as 16, and 24 is refused both
// by the test and by switching.
TEST_F(HeadlessHostTest, FullScreenDepthsAndTheDesktopDepth) {
    m_Host.SetSupportedDepths({16, 32});
    EXPECT_EQ(m_Host.GetDesktopBitsPerPixel(), 32);
    EXPECT_TRUE(m_Host.TestDisplayMode(800, 600, 15));  // tested as 16
    EXPECT_FALSE(m_Host.TestDisplayMode(800, 600, 24));
    EXPECT_FALSE(m_Host.SetFullScreen(m_Window, 24));
    EXPECT_FALSE(m_Host.IsFullScreen(m_Window));
    // In full screen the desktop reports the chosen depth and the screen takes the client size.
    ASSERT_TRUE(m_Host.SetFullScreen(m_Window, 16));
    EXPECT_EQ(m_Host.GetDesktopBitsPerPixel(), 16);
    EXPECT_EQ(m_Host.GetScreenSize(), (SIZE{800, 600}));
    POINT p{5, 6};
    m_Host.ClientToScreen(m_Window, p);
    EXPECT_EQ(p, (POINT{5, 6}));  // client and screen coincide in full screen
    // Leaving full screen succeeds even when already windowed and brings back the 32-bit desktop
    // depth.
    EXPECT_TRUE(m_Host.SetFullScreen(m_Window, 0));
    EXPECT_TRUE(m_Host.SetFullScreen(m_Window, 0));
    EXPECT_EQ(m_Host.GetDesktopBitsPerPixel(), 32);
    m_Host.SetDesktopBitsPerPixel(16);
    EXPECT_EQ(m_Host.GetDesktopBitsPerPixel(), 16);
}

// The strip is refused while windowed; in full screen it covers rows 0 to h - 1.
TEST_F(HeadlessHostTest, CaptionStripTakesTheMouseAndItsButtonsSendCommands) {
    EXPECT_FALSE(m_Host.ShowCaptionStrip(m_Window, true));  // windowed: no strip
    ASSERT_TRUE(m_Host.SetFullScreen(m_Window, 32));
    ASSERT_TRUE(m_Host.ShowCaptionStrip(m_Window, true));
    const int h = m_Host.GetCaptionStripHeight();
    // Row h - 1 lies in the strip and gives WM_NCMOUSEMOVE; row h is the first client row and
    // gives WM_MOUSEMOVE at (100, h).
    m_Host.Inject(0, {.kind = Kind::Move, .x = 100, .y = h - 1});
    m_Host.Inject(1, {.kind = Kind::Move, .x = 100, .y = h});
    // Pressing in the strip's close button gives no button messages; the press arrives as
    // WM_NCMOUSEMOVE, and the release at frame 3 sends WM_CLOSE.
    m_Host.Inject(2, {.kind = Kind::ButtonDown, .x = 799, .y = 5});  // close button, right edge
    m_Host.Inject(3, {.kind = Kind::ButtonUp, .x = 799, .y = 5});
    // Frames 0 to 2 are pumped before the RGB check, and frame 3 with the release after it.
    Pump(3);
    // The strip is part of what the window shows.
    EXPECT_NE(m_Host.GetFrameRgb()[3 * 10], 0);
    Pump(1);
    auto got =
        m_Recorder.Take({WM_MOUSEMOVE, WM_NCMOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP, WM_CLOSE});
    const std::vector<uint32_t> kinds = {WM_NCMOUSEMOVE, WM_MOUSEMOVE, WM_NCMOUSEMOVE, WM_CLOSE};
    ASSERT_EQ(got.size(), kinds.size());
    for (size_t i = 0; i < kinds.size(); ++i) EXPECT_EQ(got[i].message, kinds[i]) << i;
    EXPECT_EQ(got[1], (Message{1, WM_MOUSEMOVE, 0, MAKELPARAM(100, h)}));
    EXPECT_EQ(got[3], (Message{3, WM_CLOSE, 0, 0}));
}

// Showing or hiding the strip changes the host's RGB copy at once, without a pump: the red byte of
// pixel (10, 0) is lit only while the strip is shown.
TEST_F(HeadlessHostTest, CaptionStripIsDrawnOverTheFrame) {
    ASSERT_TRUE(m_Host.SetFullScreen(m_Window, 32));
    ASSERT_TRUE(m_Host.ShowCaptionStrip(m_Window, true));
    EXPECT_NE(m_Host.GetFrameRgb()[3 * 10], 0);
    m_Host.ShowCaptionStrip(m_Window, false);
    EXPECT_EQ(m_Host.GetFrameRgb()[3 * 10], 0);
    // Leaving full screen takes the strip away.
    m_Host.ShowCaptionStrip(m_Window, true);
    m_Host.SetFullScreen(m_Window, 0);
    EXPECT_FALSE(m_Host.IsCaptionStripShown(m_Window));
}

// Minimising through WM_SYSCOMMAND also deactivates; a later activation sends SC_RESTORE as the
// last system command, leaving the window restored and active.
TEST_F(HeadlessHostTest, MinimiseThenActivateGoesThroughRestore) {
    EXPECT_EQ(m_Host.SendMessage(m_Window, WM_SYSCOMMAND, SC_MINIMIZE, 0), 0);
    EXPECT_TRUE(m_Host.IsMinimized(m_Window));
    EXPECT_FALSE(m_Host.IsActive(m_Window));
    m_Host.Inject(0, {.kind = Kind::Activate, .value = 1});
    Pump(1);
    EXPECT_EQ(m_Recorder.Take({WM_SYSCOMMAND}).back().wParam, SC_RESTORE);
    EXPECT_FALSE(m_Host.IsMinimized(m_Window));
    EXPECT_TRUE(m_Host.IsActive(m_Window));
}

// A plain test without the fixture, so it installs and clears the host itself; the window is
// created and pumped on the engine thread.
TEST(HeadlessHostClock, TheWindowThreadDrivesVirtualTime) {
    HeadlessHost host;
    platform::SetHost(&host);
    const uint32_t start = platform::GetClock().Now();
    std::thread windowThread = platform::StartEngineThread([&] {
        platform::WindowDesc desc;
        WindowHandle window = host.CreateWindow(desc);
        for (int frame = 0; frame < 60; ++frame) {
            host.PumpMessages();
            // Sleeping on the clock moves virtual time forward by 16 per frame, so 60 frames add
            // 960.
            platform::GetClock().Sleep(16);
        }
        host.DestroyWindow(window);
    });
    windowThread.join();
    EXPECT_EQ(platform::GetClock().Now() - start, 60u * 16u);
    // Each of the 60 pumps advanced the frame counter once.
    EXPECT_EQ(host.GetFrame(), 60u);
    platform::SetHost(nullptr);
}

}  // namespace
