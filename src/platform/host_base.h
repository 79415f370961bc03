// What the SDL and headless hosts share: the window records, the message queue and pump,
// the default message handling, painting, presentation into the window's pixels, display
// mode bookkeeping, the caption strip's behaviour, and the keyboard and mouse state built
// from input events. A backend supplies the real window, the event source and the output.
#pragma once

#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/caption_strip.h"
#include "platform/host.h"

namespace platform {

// One window. Backends derive from it to keep their own handles.
struct HostWindow {
    virtual ~HostWindow() = default;

    WindowProcedure procedure = nullptr;
    void* userData = nullptr;
    std::string title;  // Shift-JIS
    std::string iconPng;
    uint32_t style = 0;
    int32_t x = 0, y = 0;  // outer top-left while windowed
    int32_t clientWidth = 0, clientHeight = 0;
    bool visible = false;
    bool minimized = false;
    int fullScreenBits = 0;  // 0: windowed
    bool stripShown = false;
    StripButton stripHover = StripButton::None;
    StripButton stripPressed = StripButton::None;
    RECT invalid{};
    bool erasePending = false;
    std::vector<uint32_t> contents;  // what the client area shows, 0x00RRGGBB, top-down

    RECT ClientRect() const { return RECT{0, 0, clientWidth, clientHeight}; }
};

class HostBase : public Host {
public:
    HostBase();
    ~HostBase() override;

    WindowHandle CreateWindow(const WindowDesc& desc) override;
    void DestroyWindow(WindowHandle window) override;
    bool IsWindow(WindowHandle window) override;
    void* GetUserData(WindowHandle window) override;
    void SetUserData(WindowHandle window, void* data) override;
    bool SetTitle(WindowHandle window, std::string_view sjisTitle) override;
    bool SetStyle(WindowHandle window, uint32_t style) override;
    uint32_t GetStyle(WindowHandle window) override;
    bool ShowWindow(WindowHandle window, ShowCommand command) override;
    bool BringToTop(WindowHandle window) override;
    bool SetFocus(WindowHandle window) override;
    bool IsActive(WindowHandle window) override;
    bool IsMinimized(WindowHandle window) override;

    SIZE GetScreenSize() override;
    SIZE GetClientSize(WindowHandle window) override;
    bool SetClientSize(WindowHandle window, int32_t width, int32_t height) override;
    bool SetPosition(WindowHandle window, int32_t x, int32_t y) override;
    bool ClientToScreen(WindowHandle window, POINT& point) override;
    bool ScreenToClient(WindowHandle window, POINT& point) override;
    RECT AdjustWindowRect(const RECT& client, uint32_t style) override;

    bool PostMessage(WindowHandle window, uint32_t message, WPARAM wParam, LPARAM lParam) override;
    LRESULT SendMessage(WindowHandle window, uint32_t message, WPARAM wParam,
                        LPARAM lParam) override;
    void PumpMessages() override;
    LRESULT DefWindowProc(WindowHandle window, uint32_t message, WPARAM wParam,
                          LPARAM lParam) override;
    void PostQuitMessage(int exitCode) override;
    bool IsQuitPosted() override;

    bool InvalidateRect(WindowHandle window, const RECT* rect, bool erase) override;
    RECT BeginPaint(WindowHandle window) override;
    void EndPaint(WindowHandle window) override;
    bool Present(WindowHandle window, const FrameView& frame, const RECT* rects,
                 size_t count) override;

    int GetDesktopBitsPerPixel() override;
    void SetDesktopBitsPerPixel(int bitsPerPixel) override;
    bool TestDisplayMode(int32_t width, int32_t height, int bitsPerPixel) override;
    bool SetFullScreen(WindowHandle window, int bitsPerPixel) override;
    bool IsFullScreen(WindowHandle window) override;

    bool ShowCaptionStrip(WindowHandle window, bool show) override;
    bool IsCaptionStripShown(WindowHandle window) override;
    int32_t GetCaptionStripHeight() override;

    bool GetKeyboardState(uint8_t state[256]) override;
    bool AreMouseButtonsSwapped() override;
    bool GetCursorPos(POINT& point) override;
    bool SetCursorPos(int32_t x, int32_t y) override;
    int ShowCursor(bool show) override;

    bool IsImeOpen(WindowHandle window) override;
    bool SetImeOpen(WindowHandle window, bool open) override;
    void CancelComposition(WindowHandle window) override;
    void SetCompositionWindow(WindowHandle window, const POINT* position) override;
    void SetCandidateWindow(WindowHandle window, const RECT* caret) override;
    std::string GetCompositionString(WindowHandle window, uint32_t which) override;
    int32_t GetCompositionCursor(WindowHandle window) override;

    int MessageBox(WindowHandle owner, std::string_view sjisText, std::string_view sjisCaption,
                   uint32_t type) override;

    // Settings of the emulated desktop.
    void SetSupportedDepths(std::vector<int> depths);  // full-screen depths (default 16, 24, 32)
    void SetMouseButtonsSwapped(bool swapped);
    void SetScreenSize(SIZE size);

    // The window with the focus, or null.
    HostWindow* GetActiveWindow() const { return m_Active; }
    // The caret rectangle last given to SetCandidateWindow (empty for the default place).
    RECT GetCandidateArea() const { return m_CandidateArea; }

protected:
    enum MouseButton { kLeft = 0, kRight = 1, kMiddle = 2 };

    // --- Backend hooks ---
    virtual std::unique_ptr<HostWindow> _NewWindow() { return std::make_unique<HostWindow>(); }
    // The record is filled in; make the real window. False fails the creation.
    virtual bool _OnCreated(HostWindow& window) { return true; }
    // Turn the platform's pending events into input (the _...Event helpers below).
    virtual void _PollEvents() {}
    // Part of window.contents changed; _OnFrameShown follows once the change is complete.
    virtual void _OnContentsChanged(HostWindow& window, const RECT& rect) {}
    virtual void _OnFrameShown(HostWindow& window) {}
    virtual bool _ApplyFullScreen(HostWindow& window, int bitsPerPixel) { return true; }
    virtual void _ApplyShow(HostWindow& window, ShowCommand command) {}
    virtual void _ApplyTitle(HostWindow& window) {}
    virtual void _ApplyGeometry(HostWindow& window) {}
    virtual void _ApplyCursorVisible(bool visible) {}
    virtual void _WarpCursor(HostWindow& window, POINT client) {}
    virtual void _ApplyImeOpen(HostWindow& window, bool open) {}
    virtual void _ApplyCompositionWindow(HostWindow& window, const POINT* position) {}
    virtual void _ApplyCandidateWindow(HostWindow& window, const RECT* caret) {}
    virtual POINT _ClientOrigin(HostWindow& window);
    // The desktop's size while no window is in full screen.
    virtual SIZE _DesktopSize() { return m_ScreenSize; }
    // Shows a message box; returns the answer.
    virtual int _ShowMessageBox(HostWindow* owner, std::string_view sjisText,
                                std::string_view sjisCaption, uint32_t type) = 0;

    // --- Input, called by the backend while polling (window thread) ---
    // vk may name a left/right key (VK_LCONTROL ...); the message carries the generic key.
    void _KeyEvent(uint32_t vk, bool down, uint32_t scanCode = 0, bool repeat = false);
    void _MouseMoveEvent(HostWindow* window, POINT client);
    void _MouseButtonEvent(HostWindow* window, MouseButton button, bool down, POINT client);
    // delta as the wheel message carries it: +120 per notch away from the user.
    void _MouseWheelEvent(HostWindow* window, int delta);
    void _ActivateEvent(HostWindow* window, bool active);
    // Typed text through the IME (Shift-JIS), for the focused window while the IME is open:
    // a composition in progress (empty: cancelled), or confirmed text.
    void _CompositionEvent(std::string sjisText, int32_t cursorBytes);
    void _ResultEvent(std::string sjisText);
    void _CloseEvent(HostWindow* window);

    HostWindow* _Find(WindowHandle window);  // null when it is not a live window
    // Frees every window without sending it anything (the host is going away).
    void _ReleaseWindows();
    std::vector<HostWindow*> _Windows();
    void _Post(HostWindow* window, uint32_t message, WPARAM wParam, LPARAM lParam);

private:
    // What an IME message announces: the composition and the confirmed text at the time
    // it was posted.
    struct ImeText {
        std::string composition;
        int32_t cursor = 0;
        std::string result;
    };
    struct QueuedMessage {
        HostWindow* window;
        uint32_t message;
        WPARAM wParam;
        LPARAM lParam;
        std::shared_ptr<const ImeText> ime;  // IME messages only
    };

    void _SetActive(HostWindow* window, bool active);
    void _ClearInputState();
    void _EndComposition();
    // Posts an IME message with the present composition state attached.
    void _PostIme(uint32_t message, LPARAM lParam);
    void _SetKeyBit(uint32_t key, bool down);
    WPARAM _MouseKeyFlags() const;
    bool _IsOverStrip(const HostWindow& window, POINT client) const;
    void _StripMouse(HostWindow& window, POINT client, int button, bool down);
    void _FillBlack(HostWindow& window);

    std::mutex m_Mutex;  // guards m_Windows and m_Queue (PostMessage comes from any thread)
    std::vector<std::unique_ptr<HostWindow>> m_Windows;
    std::deque<QueuedMessage> m_Queue;
    bool m_QuitPosted = false;

    HostWindow* m_Active = nullptr;
    uint8_t m_Keys[256] = {};
    bool m_ButtonHeld[3] = {};
    bool m_ButtonsSwapped = false;
    POINT m_Cursor{};  // screen coordinates
    int m_CursorCount = 0;
    bool m_ImeOpen = false;
    bool m_Composing = false;
    std::string m_Composition;
    int32_t m_CompositionCursor = 0;
    std::string m_Result;
    // While an IME message is dispatched: the state it announced.
    std::shared_ptr<const ImeText> m_DispatchedIme;
    RECT m_CandidateArea{};
    int m_DesktopBits = 32;
    std::vector<int> m_SupportedDepths{16, 24, 32};
    SIZE m_ScreenSize{1920, 1080};
};

}  // namespace platform
