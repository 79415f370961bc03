/*
 * Checks CPresenter against the fixture's host window, reading back what the host's frame shows
 * after each Update. Update copies only the dirty rectangles of the 800 x 600 back buffer to the
 * window and returns 1, or returns -1 on the frame where a desktop depth change made it rebuild
 * every surface and mark the whole window. The software cursor is drawn into the back buffer only
 * for that copy and then erased, and its rectangle stays in the dirty list so the next Update
 * repaints the spot. Each test builds its own presenter after opening the window and drops it
 * before closing the window; BMP strips go to a temporary directory that TearDown removes.
 */
#include "graphics/presenter.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "../app/host_fixture.h"
#include "../app/inline_app.h"
#include "graphics/sprite.h"

namespace {

// The same red in two byte orders: kRedRef as a COLORREF (red in the low byte), for drawing; kRed
// as the COLORVALUE (red in the high byte) that Shown and GetPixel give back.
constexpr COLORREF kRedRef = 0x0000FF;
constexpr COLORVALUE kRed = 0xFF0000;
constexpr COLORVALUE kWhite = 0xFFFFFF;

class PresenterTest : public HostFixture {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_App.OpenWindow());
        m_Window = m_App.GetHWnd();
        m_Presenter = std::make_unique<CPresenter>();
        // The process id in the name keeps two test processes running at once from sharing, and
        // deleting, each other's directory.
        m_Dir = std::filesystem::temp_directory_path() /
                ("korvane_presenter_" + std::to_string(::getpid()));
        std::filesystem::create_directories(m_Dir);
    }
    void TearDown() override {
        // Order: the presenter goes first, while its window still exists, then the window, then
        // the files.
        m_Presenter.reset();
        m_App.CloseWindow();
        std::filesystem::remove_all(m_Dir);
    }

    // What the window shows at a client pixel.
    COLORVALUE Shown(int32_t x, int32_t y) {
        // GetFrameRgb gives tightly packed 3-byte RGB rows of size.cx pixels, so (15, 15) on an
        // 800-wide frame starts at byte (15 * 800 + 15) * 3 = 36045; the three bytes are assembled
        // as R << 16 | G << 8 | B to match COLORVALUE.
        SIZE size;
        const std::vector<uint8_t> rgb = m_Host.GetFrameRgb(&size);
        const size_t at = (size_t(y) * size_t(size.cx) + size_t(x)) * 3;
        return COLORVALUE(rgb[at]) << 16 | COLORVALUE(rgb[at + 1]) << 8 | rgb[at + 2];
    }
    void PlaceCursor(int32_t x, int32_t y) {
        POINT point{x, y};
        m_Host.ClientToScreen(m_Window, point);
        m_Host.SetCursorPos(point.x, point.y);
    }
    // A 24-bit BMP written by the engine: `frames` bands of the given COLORREFs, each with a
    // pure-green (colour key) pixel at its top-left.
    std::string WriteStrip(int32_t width, int32_t frameHeight, std::vector<COLORREF> colors) {
        // Frames are stacked vertically: frame f fills rows f * frameHeight to (f + 1) *
        // frameHeight. Every call writes the same path, so a later strip overwrites the earlier
        // one.
        CSurface strip;
        EXPECT_TRUE(strip.Create(width, frameHeight * int32_t(colors.size()), 32));
        for (size_t f = 0; f < colors.size(); ++f) {
            const int32_t top = int32_t(f) * frameHeight;
            strip.Fill(colors[f], 0, top, width, top + frameHeight);
            // Pure green reads the same in COLORREF and COLORVALUE order, so no conversion is
            // needed for the key pixel.
            strip.SetPixel(0, top, 0x00FF00);
        }
        const std::string path = (m_Dir / "strip.bmp").string();
        EXPECT_TRUE(strip.SaveBMP(path));
        return path;
    }

    InlineApp<> m_App;
    WindowHandle m_Window = nullptr;
    std::unique_ptr<CPresenter> m_Presenter;
    std::filesystem::path m_Dir;
};

TEST_F(PresenterTest, CopiesOnlyWhatChangedAndRepaintsOnRequest) {
    ASSERT_EQ(m_Presenter->GetBackBuffer().GetSize(), (SIZE{800, 600}));
    EXPECT_EQ(m_Presenter->GetBackBuffer().GetBpp(), 32);
    EXPECT_EQ(CAppManager::GetInstance().GetPresenter(), m_Presenter.get());
    // The present count shows whether Update actually copied anything to the window, which the
    // return value alone does not.
    const uint64_t before = m_Host.GetPresentCount();
    EXPECT_EQ(m_Presenter->Update(), 1);  // the new back buffer: black, all dirty
    EXPECT_EQ(m_Host.GetPresentCount(), before + 1);
    EXPECT_EQ(m_Presenter->Update(), 1);  // a still frame copies nothing
    EXPECT_EQ(m_Host.GetPresentCount(), before + 1);

    // A fill on the back buffer records exactly its rectangle, so the next Update copies 10..20
    // only and (25, 25) stays black; afterwards the dirty list is empty.
    m_Presenter->GetBackBuffer().Fill(kRedRef, 10, 10, 20, 20);
    EXPECT_EQ(m_Presenter->GetDirtyList().GetRect(0), (RECT{10, 10, 20, 20}));
    EXPECT_EQ(m_Presenter->Update(), 1);
    EXPECT_EQ(Shown(15, 15), kRed);
    EXPECT_EQ(Shown(25, 25), 0u);
    EXPECT_EQ(m_Presenter->GetDirtyList().GetCount(), 0);

    // The window lost its contents: WM_PAINT (after the erase) brings them back.
    m_Host.InvalidateRect(m_Window, nullptr, true);
    // Pump lets the window handle the erase and the paint, which copies from the back buffer again
    // without a call to Update.
    Pump();
    EXPECT_EQ(Shown(15, 15), kRed);
}

TEST_F(PresenterTest, SoftwareCursorIsDrawnForTheCopyOnly) {
    CSoftwareCursor& cursor = m_Presenter->GetCursor();
    EXPECT_TRUE(cursor.IsSystemCursorShown());
    m_Presenter->Update();
    PlaceCursor(100, 100);
    EXPECT_EQ(m_Presenter->Update(), 1);
    EXPECT_EQ(m_Presenter->GetDirtyList().GetCount(), 0);  // no image: nothing for the cursor

    // A 32 x 96 strip loaded as 3 frames gives 32 x 32 frames; loading an image hides the system
    // cursor.
    ASSERT_TRUE(cursor.Load(WriteStrip(32, 32, {kRedRef, 0xFF0000, 0xFFFFFF}), 3));
    EXPECT_FALSE(cursor.IsSystemCursorShown());
    EXPECT_EQ(cursor.GetSize(), (SIZE{32, 32}));
    cursor.SetFrame(2);
    EXPECT_EQ(m_Presenter->Update(), 1);
    EXPECT_EQ(Shown(101, 101), kWhite);  // frame 2 is rows 64..95
    EXPECT_EQ(Shown(100, 100), 0u);      // its colour-key pixel
    // The cursor at (100, 100) covers 100..131 on each axis, so 131 is its last pixel and 132 is
    // outside.
    EXPECT_EQ(Shown(131, 131), kWhite);
    EXPECT_EQ(Shown(132, 132), 0u);
    EXPECT_EQ(m_Presenter->GetBackBuffer().GetPixel(101, 101), 0u);  // erased after the copy
    // The cursor's rectangle is left in the dirty list so the next Update copies the erased pixels
    // over it.
    EXPECT_EQ(m_Presenter->GetDirtyList().GetRect(0), (RECT{100, 100, 132, 132}));

    PlaceCursor(300, 200);
    EXPECT_EQ(m_Presenter->Update(), 1);
    EXPECT_EQ(Shown(101, 101), 0u);  // the old place repainted
    EXPECT_EQ(Shown(301, 201), kWhite);

    // Leaving the window shows the system cursor; the software one is not drawn then.
    cursor.OnMessage(m_Window, WM_ACTIVATE, WA_INACTIVE, 0);
    EXPECT_TRUE(cursor.IsSystemCursorShown());
    EXPECT_EQ(m_Presenter->Update(), 1);
    EXPECT_EQ(Shown(301, 201), 0u);
    cursor.OnMessage(m_Window, WM_ACTIVATE, WA_ACTIVE, 0);
    EXPECT_FALSE(cursor.IsSystemCursorShown());
    // A move over the non-client area shows the system cursor; a move inside the client area hides
    // it again.
    cursor.OnMessage(m_Window, WM_NCMOUSEMOVE, 0, 0);
    EXPECT_TRUE(cursor.IsSystemCursorShown());
    cursor.OnMessage(m_Window, WM_MOUSEMOVE, 0, 0);
    EXPECT_FALSE(cursor.IsSystemCursorShown());

    // After Release, a strip loaded with 0 frames and a missing file both fail and leave the
    // system cursor shown.
    cursor.Release();
    EXPECT_TRUE(cursor.IsSystemCursorShown());
    EXPECT_FALSE(cursor.Load(WriteStrip(8, 8, {kRedRef}), 0));
    EXPECT_FALSE(cursor.Load((m_Dir / "missing.bmp").string(), 1));
    EXPECT_TRUE(cursor.IsSystemCursorShown());
}

// Lowering the desktop to 16 bits rebuilds the back buffer and the sprite's surface at the new
// depth; red read back at 16 bits loses its low bits (0xFF becomes 0xF8), and the whole 800 x 600
// window is marked, so the next Update presents once.
TEST_F(PresenterTest, DepthChangeRebuildsEverySurfaceAndThenCopiesTheWholeWindow) {
    CSprite picture;
    ASSERT_TRUE(picture.Load(WriteStrip(16, 16, {kRedRef})));
    EXPECT_EQ(picture.GetOwnSurface().GetBpp(), 32);
    EXPECT_EQ(m_Presenter->Update(), 1);

    m_Host.SetDesktopBitsPerPixel(16);
    EXPECT_EQ(m_Presenter->Update(), -1);
    EXPECT_EQ(m_Presenter->GetBackBuffer().GetBpp(), 16);
    EXPECT_EQ(picture.GetOwnSurface().GetBpp(), 16);
    EXPECT_EQ(picture.GetOwnSurface().GetPixel(5, 5), 0xF80000u);
    EXPECT_EQ(m_Presenter->GetDirtyList().GetRect(0), (RECT{0, 0, 800, 600}));
    const uint64_t before = m_Host.GetPresentCount();
    EXPECT_EQ(m_Presenter->Update(), 1);
    EXPECT_EQ(m_Host.GetPresentCount(), before + 1);

    // A 15-bpp back buffer counts as 16 bits.
    ASSERT_TRUE(m_Presenter->GetBackBuffer().Create(800, 600, 15, true));
    // With a zero-sized rectangle Present still reports success while copying nothing.
    EXPECT_EQ(m_Presenter->GetScreen().DrawAll(m_Window), 1);
    EXPECT_EQ(m_Presenter->GetScreen().Present(0, 0, 0, 0), 1);  // nothing to copy
}

// A depth change found during a paint cannot be handled there: the presenter rebuilds the back
// buffer at 24 bits, sets the pending flag and leaves the window for the next Update.
TEST_F(PresenterTest, FailedPaintDefersTheRepaintToTheNextUpdate) {
    EXPECT_EQ(m_Presenter->Update(), 1);
    m_Host.SetDesktopBitsPerPixel(24);
    m_Host.InvalidateRect(m_Window, nullptr, false);
    Pump();
    EXPECT_TRUE(m_Presenter->IsFullRedrawPending());
    EXPECT_EQ(m_Presenter->GetBackBuffer().GetBpp(), 24);
    // While pending, paints are left to the default handling.
    EXPECT_EQ(m_Presenter->OnMessage(m_Window, WM_PAINT, 0, 0), 0);
    // The deferred repaint: Update returns -1, clears the flag and marks the whole window; the
    // following frame is normal again.
    EXPECT_EQ(m_Presenter->Update(), -1);
    EXPECT_FALSE(m_Presenter->IsFullRedrawPending());
    EXPECT_EQ(m_Presenter->GetDirtyList().GetRect(0), (RECT{0, 0, 800, 600}));
    EXPECT_EQ(m_Presenter->Update(), 1);
}

}  // namespace
