// The host: everything the engine needs from the desktop in one interface: the window and
// its messages, activation, display modes and the full-screen caption strip, keyboard and
// mouse state, presentation of finished frames and message boxes.
// Two implementations exist: the SDL2 host (a real window) and the headless host (an
// off-screen window on a virtual clock, input from a script). The program picks one at
// start and installs it with SetHost; engine code reaches it through GetHost().
//
// Threading: the window functions (create/destroy, show, pump, paint, present, display
// mode, caption strip, cursor and keyboard queries) are called from the window thread
// only, the thread that created the window. PostMessage may be called from any thread.
// MessageBox blocks the calling thread until answered.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/geometry.h"
#include "platform/messages.h"

// Window style bits (the subset the engine uses; the layer honours caption, minimise and
// maximise boxes and visibility).
constexpr uint32_t WS_POPUP = 0x80000000u;
constexpr uint32_t WS_VISIBLE = 0x10000000u;
constexpr uint32_t WS_MAXIMIZE = 0x01000000u;
constexpr uint32_t WS_CAPTION = 0x00C00000u;
constexpr uint32_t WS_SYSMENU = 0x00080000u;
constexpr uint32_t WS_MINIMIZEBOX = 0x00020000u;
constexpr uint32_t WS_MAXIMIZEBOX = 0x00010000u;
constexpr uint32_t WS_EX_TOPMOST = 0x00000008u;

// Message box buttons, icons and answers.
constexpr uint32_t MB_OK = 0x0000;
constexpr uint32_t MB_OKCANCEL = 0x0001;
constexpr uint32_t MB_YESNO = 0x0004;
constexpr uint32_t MB_ICONERROR = 0x0010;
constexpr uint32_t MB_ICONQUESTION = 0x0020;
constexpr uint32_t MB_ICONWARNING = 0x0030;
constexpr uint32_t MB_ICONINFORMATION = 0x0040;
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

namespace platform {

struct WindowDesc {
    std::string title;    // Shift-JIS
    std::string iconPng;  // PNG file for the window icon; empty: the built-in icon
    int32_t clientWidth = 800;
    int32_t clientHeight = 600;
    int32_t x = 0, y = 0;  // outer top-left on the screen, when not centred
    bool center = true;
    uint32_t style = WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
    WindowProcedure procedure = nullptr;
    void* userData = nullptr;  // returned by GetUserData; the engine keeps its window object here
};

// A finished frame: rows top-down, pitch in bytes. Depths: 15 (555), 16 (565), 24 (B, G, R
// bytes) and 32 (0x00RRGGBB little-endian words).
struct FrameView {
    const uint8_t* pixels = nullptr;
    int32_t width = 0;
    int32_t height = 0;
    int32_t pitch = 0;
    int32_t bitsPerPixel = 0;
};

enum class ShowCommand { Show, Hide, Minimize, Restore, ShowMaximized };

class Host {
public:
    virtual ~Host() = default;

    // --- Window ---------------------------------------------------------------------------
    // Creates the window (hidden unless WS_VISIBLE); null on failure. The window is active
    // once shown. A visible window starts with its whole client area invalid and to be
    // erased, so the first pump delivers WM_ERASEBKGND and WM_PAINT.
    virtual WindowHandle CreateWindow(const WindowDesc& desc) = 0;
    // Sends WM_DESTROY to the procedure, then frees the window. The handle is dead after.
    virtual void DestroyWindow(WindowHandle window) = 0;
    virtual bool IsWindow(WindowHandle window) = 0;
    virtual void* GetUserData(WindowHandle window) = 0;
    virtual void SetUserData(WindowHandle window, void* data) = 0;
    virtual bool SetTitle(WindowHandle window, std::string_view sjisTitle) = 0;
    virtual bool SetStyle(WindowHandle window, uint32_t style) = 0;
    virtual uint32_t GetStyle(WindowHandle window) = 0;
    virtual bool ShowWindow(WindowHandle window, ShowCommand command) = 0;
    virtual bool BringToTop(WindowHandle window) = 0;
    virtual bool SetFocus(WindowHandle window) = 0;
    // Active: the window has the input focus (activation reported by WM_ACTIVATE).
    virtual bool IsActive(WindowHandle window) = 0;
    virtual bool IsMinimized(WindowHandle window) = 0;

    // Geometry. Screen coordinates are desktop pixels; in full screen the window covers
    // the screen from (0, 0) at its client size, so client and screen coordinates coincide.
    virtual SIZE GetScreenSize() = 0;
    virtual SIZE GetClientSize(WindowHandle window) = 0;
    virtual bool SetClientSize(WindowHandle window, int32_t width, int32_t height) = 0;
    virtual bool SetPosition(WindowHandle window, int32_t x, int32_t y) = 0;  // outer top-left
    virtual bool ClientToScreen(WindowHandle window, POINT& point) = 0;
    virtual bool ScreenToClient(WindowHandle window, POINT& point) = 0;
    // The outer rectangle for a client rectangle with these styles (adds the caption).
    virtual RECT AdjustWindowRect(const RECT& client, uint32_t style) = 0;

    // --- Messages ---------------------------------------------------------------------------
    // Queues a message for the window's procedure; any thread. False for a dead window.
    virtual bool PostMessage(WindowHandle window, uint32_t message, WPARAM wParam,
                             LPARAM lParam) = 0;
    // Calls the window's procedure at once (window thread); 0 for a dead window.
    virtual LRESULT SendMessage(WindowHandle window, uint32_t message, WPARAM wParam,
                                LPARAM lParam) = 0;
    // Takes the desktop's events, turns them into messages and dispatches every queued
    // message until the queue is empty; WM_PAINT comes last, when part of the window is
    // invalid. The game pumps once per frame.
    virtual void PumpMessages() = 0;
    // Whether WaitForInput can end early when input arrives (only then does the game sleep
    // through several frames while its picture stands still).
    virtual bool CanWaitForInput() { return false; }
    // Brings what was presented to the screen, then waits up to the time for input or any
    // other event of the desktop; true when one arrived (left queued for PumpMessages). Here:
    // a sleep on the process clock.
    virtual bool WaitForInput(uint32_t milliseconds);
    // What a procedure does with a message it does not handle: WM_CLOSE destroys the
    // window; WM_SYSCOMMAND minimises, restores or (SC_CLOSE) posts WM_CLOSE; WM_ERASEBKGND
    // paints the client area black and answers 1; WM_PAINT validates; others answer 0.
    virtual LRESULT DefWindowProc(WindowHandle window, uint32_t message, WPARAM wParam,
                                  LPARAM lParam) = 0;
    // Asks the pump to end the program's message loop (remembered; see IsQuitPosted).
    virtual void PostQuitMessage(int exitCode) = 0;
    virtual bool IsQuitPosted() = 0;

    // --- Painting and presentation ----------------------------------------------------------
    // Marks part of the client area (null: all of it) as needing WM_PAINT, and to be
    // erased (WM_ERASEBKGND) first when erase is true.
    virtual bool InvalidateRect(WindowHandle window, const RECT* rect, bool erase) = 0;
    // Inside WM_PAINT: sends WM_ERASEBKGND when an erase is pending, returns the invalid
    // area (clipped to the client area) and validates it.
    virtual RECT BeginPaint(WindowHandle window) = 0;
    virtual void EndPaint(WindowHandle window) = 0;
    // Copies the given rectangles of the frame (client coordinates, clipped to the frame
    // and the client area) to the window; a null list or count 0 copies the whole frame.
    // Any supported depth is accepted and converted. False for a dead window or a bad view.
    virtual bool Present(WindowHandle window, const FrameView& frame, const RECT* rects,
                         size_t count) = 0;

    // --- Display mode -----------------------------------------------------------------------
    // Depth of the desktop (15 is reported as 16): the full-screen depth while in full
    // screen, otherwise the desktop's own (settable for tests and by the --desktop-depth
    // option). The presenter compares it with its back buffer.
    virtual int GetDesktopBitsPerPixel() = 0;
    virtual void SetDesktopBitsPerPixel(int bitsPerPixel) = 0;
    // Whether full screen at this size and depth is available (0 is always; 15 counts as 16).
    virtual bool TestDisplayMode(int32_t width, int32_t height, int bitsPerPixel) = 0;
    // Full screen at the given depth (the window's client size becomes the screen), or back
    // to the window with 0. False when the depth is not available (the window stays as it was).
    virtual bool SetFullScreen(WindowHandle window, int bitsPerPixel) = 0;
    virtual bool IsFullScreen(WindowHandle window) = 0;

    // The caption strip: in full screen, a title bar drawn by the layer over the top of the
    // frame with minimise, maximise/restore and close buttons. The engine decides when it
    // is shown. While shown, mouse messages over it are not delivered to the window; its
    // buttons send WM_SYSCOMMAND (SC_MINIMIZE, SC_RESTORE) or WM_CLOSE to the window, and
    // moving over it sends WM_NCMOUSEMOVE.
    virtual bool ShowCaptionStrip(WindowHandle window, bool show) = 0;
    virtual bool IsCaptionStripShown(WindowHandle window) = 0;
    virtual int32_t GetCaptionStripHeight() = 0;

    // --- Input ------------------------------------------------------------------------------
    // 256 bytes indexed by virtual key: kKeyDown while held, kKeyToggled flips on each press.
    // Mouse buttons appear under VK_LBUTTON, VK_RBUTTON, VK_MBUTTON (physical buttons).
    virtual bool GetKeyboardState(uint8_t state[256]) = 0;
    virtual bool AreMouseButtonsSwapped() = 0;
    // Cursor in screen coordinates.
    virtual bool GetCursorPos(POINT& point) = 0;
    virtual bool SetCursorPos(int32_t x, int32_t y) = 0;
    // Display counter as usual: the cursor shows while the counter is 0 or more.
    // Returns the new counter.
    virtual int ShowCursor(bool show) = 0;

    // --- IME (typed text) -------------------------------------------------------------------
    // While the IME is open, typed text reaches the focused window as a composition:
    // WM_IME_STARTCOMPOSITION, WM_IME_COMPOSITION (lParam GCS_COMPSTR | GCS_CURSORPOS while
    // the text is being composed, GCS_RESULTSTR when it is confirmed), WM_IME_ENDCOMPOSITION.
    // The handlers read the strings with GetCompositionString. Closed, keys are plain keys.
    virtual bool IsImeOpen(WindowHandle window) = 0;
    virtual bool SetImeOpen(WindowHandle window, bool open) = 0;
    // Drops the composition in progress (WM_IME_ENDCOMPOSITION follows when there was one).
    virtual void CancelComposition(WindowHandle window) = 0;
    // Where the system may show its own composition or candidate window (client
    // coordinates), or null for its default place.
    virtual void SetCompositionWindow(WindowHandle window, const POINT* position) = 0;
    // Where the system shows its list of candidates while text is composed: next to this
    // caret rectangle (client coordinates), or at its default place for null. The text
    // being composed is never drawn by the system; the game shows it.
    virtual void SetCandidateWindow(WindowHandle window, const RECT* caret) = 0;
    // GCS_COMPSTR: the text being composed; GCS_RESULTSTR: the text last confirmed (Shift-JIS).
    // Inside the handler of an IME message: the state that message announced, even when
    // more typing has been taken in since.
    virtual std::string GetCompositionString(WindowHandle window, uint32_t which) = 0;
    // GCS_CURSORPOS: the caret inside the composition string, as a byte offset.
    virtual int32_t GetCompositionCursor(WindowHandle window) = 0;

    // --- Message box ------------------------------------------------------------------------
    // Texts are Shift-JIS; type is MB_OK, MB_OKCANCEL or MB_YESNO plus an MB_ICON* flag.
    // Returns IDOK, IDCANCEL, IDYES or IDNO.
    virtual int MessageBox(WindowHandle owner, std::string_view sjisText,
                           std::string_view sjisCaption, uint32_t type) = 0;
};

// The host the program installed; without one, a host on which every window operation
// fails (with a log line) and message boxes answer IDCANCEL / IDNO.
Host& GetHost();
// Installs the host (not owned); nullptr removes it.
void SetHost(Host* host);

}  // namespace platform
