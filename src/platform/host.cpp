/*
 * Keeps the process-wide host pointer and hands out a fallback when none is installed, so GetHost
 * always returns a usable reference. SetHost stores the pointer and GetHost reads it; clearing it
 * brings the fallback back. The fallback NullHost returns failure, null or an empty value from
 * most window calls. It logs when a window is requested or a message box would be shown, and keeps
 * only a quit flag, a desktop depth and a cursor counter. The file also defines the base
 * WaitForInput, a plain sleep that never reports input.
 */
#include "platform/host.h"

#include <atomic>

#include "platform/clock.h"
#include "platform/log.h"
#include "platform/text/encoding.h"

namespace platform {

// Sleeps for the whole time on the process clock and always answers false, so a caller never
// treats this wait as cut short by input.
bool Host::WaitForInput(uint32_t milliseconds) {
    GetClock().Sleep(milliseconds);
    return false;
}

namespace {

// Stands in until the program installs a host: nothing can be shown, so every window
// operation fails and says so once.
class NullHost final : public Host {
public:
    // Logs on every call and returns null, so any handle later passed to this host is null.
    WindowHandle CreateWindow(const WindowDesc&) override {
        KLOG_ERROR("no host installed: no window can be created");
        return nullptr;
    }
    void DestroyWindow(WindowHandle) override {}
    bool IsWindow(WindowHandle) override { return false; }
    void* GetUserData(WindowHandle) override { return nullptr; }
    void SetUserData(WindowHandle, void*) override {}
    bool SetTitle(WindowHandle, std::string_view) override { return false; }
    bool SetStyle(WindowHandle, uint32_t) override { return false; }
    uint32_t GetStyle(WindowHandle) override { return 0; }
    bool ShowWindow(WindowHandle, ShowCommand) override { return false; }
    bool BringToTop(WindowHandle) override { return false; }
    bool SetFocus(WindowHandle) override { return false; }
    bool IsActive(WindowHandle) override { return false; }
    bool IsMinimized(WindowHandle) override { return false; }
    // Returns a fixed 800x600 screen rather than a zero size, so centring arithmetic done by
    // callers still gives sane numbers.
    SIZE GetScreenSize() override { return SIZE{800, 600}; }
    SIZE GetClientSize(WindowHandle) override { return SIZE{}; }
    bool SetClientSize(WindowHandle, int32_t, int32_t) override { return false; }
    bool SetPosition(WindowHandle, int32_t, int32_t) override { return false; }
    bool ClientToScreen(WindowHandle, POINT&) override { return false; }
    bool ScreenToClient(WindowHandle, POINT&) override { return false; }
    RECT AdjustWindowRect(const RECT& client, uint32_t) override { return client; }
    bool PostMessage(WindowHandle, uint32_t, WPARAM, LPARAM) override { return false; }
    LRESULT SendMessage(WindowHandle, uint32_t, WPARAM, LPARAM) override { return 0; }
    void PumpMessages() override {}
    LRESULT DefWindowProc(WindowHandle, uint32_t, WPARAM, LPARAM) override { return 0; }
    // The quit request is the one piece of message state kept here; IsQuitPosted reads it back.
    void PostQuitMessage(int) override { m_Quit = true; }
    bool IsQuitPosted() override { return m_Quit; }
    bool InvalidateRect(WindowHandle, const RECT*, bool) override { return false; }
    RECT BeginPaint(WindowHandle) override { return RECT{}; }
    void EndPaint(WindowHandle) override {}
    bool Present(WindowHandle, const FrameView&, const RECT*, size_t) override { return false; }
    int GetDesktopBitsPerPixel() override { return m_Depth; }
    void SetDesktopBitsPerPixel(int bitsPerPixel) override { m_Depth = bitsPerPixel; }
    // Only depth 0 (staying in a window) is reported as available, which agrees with SetFullScreen
    // always failing here.
    bool TestDisplayMode(int32_t, int32_t, int bitsPerPixel) override { return bitsPerPixel == 0; }
    bool SetFullScreen(WindowHandle, int) override { return false; }
    bool IsFullScreen(WindowHandle) override { return false; }
    bool ShowCaptionStrip(WindowHandle, bool) override { return false; }
    bool IsCaptionStripShown(WindowHandle) override { return false; }
    int32_t GetCaptionStripHeight() override { return 0; }
    bool GetKeyboardState(uint8_t state[256]) override { return false; }
    bool AreMouseButtonsSwapped() override { return false; }
    bool GetCursorPos(POINT& point) override { return false; }
    bool SetCursorPos(int32_t, int32_t) override { return false; }
    // The counter starts at 0 (shown); show adds one and hide subtracts one, and the new value is
    // returned. For example, one hide from the start gives -1.
    int ShowCursor(bool show) override { return m_CursorCount += show ? 1 : -1; }
    bool IsImeOpen(WindowHandle) override { return false; }
    bool SetImeOpen(WindowHandle, bool) override { return false; }
    void CancelComposition(WindowHandle) override {}
    void SetCompositionWindow(WindowHandle, const POINT*) override {}
    void SetCandidateWindow(WindowHandle, const RECT*) override {}
    std::string GetCompositionString(WindowHandle, uint32_t) override { return {}; }
    int32_t GetCompositionCursor(WindowHandle) override { return 0; }
    // Logs the text converted from Shift-JIS to UTF-8 and answers at once. The low four bits of
    // type pick the button set: MB_YESNO | MB_ICONQUESTION is 0x24, and 0x24 & 0xF = 4 selects
    // IDNO. MB_OKCANCEL gives IDCANCEL, and MB_OK or any other value gives IDOK.
    int MessageBox(WindowHandle, std::string_view text, std::string_view, uint32_t type) override {
        KLOG_WARN("no host installed, not shown: %s", SjisToUtf8(text).c_str());
        switch (type & 0xF) {
            case MB_YESNO:
                return IDNO;
            case MB_OKCANCEL:
                return IDCANCEL;
            default:
                return IDOK;
        }
    }

private:
    std::atomic<bool> m_Quit{false};
    // GetDesktopBitsPerPixel reports 32 until SetDesktopBitsPerPixel stores another value, which
    // it does without checking.
    int m_Depth = 32;
    int m_CursorCount = 0;
};

// The fallback lives for the whole run, so the reference GetHost returns never dangles while no
// host is installed.
NullHost g_nullHost;
std::atomic<Host*> g_host{nullptr};

}  // namespace

Host& GetHost() {
    // The acquire load pairs with the release store in SetHost, so a thread that sees the pointer
    // also sees every write made to the host before it was installed.
    Host* host = g_host.load(std::memory_order_acquire);
    return host ? *host : g_nullHost;
}

// The host is not owned and must outlive its installation; storing nullptr makes GetHost fall back
// to NullHost again.
void SetHost(Host* host) {
    g_host.store(host, std::memory_order_release);
}

}  // namespace platform
