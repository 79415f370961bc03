// HostBase: the Host both backends are assembled from. It keeps the windows and their
// message queue (WindowList), the keyboard and mouse (HostInput), typed text (HostTextInput)
// and the emulated desktop (DisplayModes), and does what a window system does with them: the
// pump and the default message handling, activation, painting and presentation into each
// window's pixels, full screen and the caption strip. A backend supplies the real window, the
// event source, the output and the message boxes through the hooks below.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/display_modes.h"
#include "platform/frame_fit.h"
#include "platform/host.h"
#include "platform/host_input.h"
#include "platform/host_text_input.h"
#include "platform/host_window.h"
#include "platform/window_list.h"

namespace platform {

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

    // Shows a short notice (Shift-JIS) over the bottom of the window's picture for the given
    // time; a new notice replaces the one shown.
    bool ShowNotice(WindowHandle window, std::string_view sjisText, uint32_t milliseconds);
    // What the client area shows, without the strip and notice drawn over it: 0x00RRGGBB
    // words, top-down. False for a dead window.
    bool GetClientPixels(WindowHandle window, std::vector<uint32_t>& pixels, SIZE& size);

    // Input from a device that stands in for the mouse and keys (the gamepad), for the
    // active window: a key, the pointer moved by a distance or put on a point (kept on the
    // client area), a button pressed or released where the pointer is, the wheel (delta as
    // its message).
    void DeviceKey(uint32_t vk, bool down);
    void DevicePointerMove(int32_t dx, int32_t dy);
    void DevicePointerTo(POINT client);
    // Where such a device points on the active window's client area (its middle while the
    // pointer is elsewhere on the desktop); false without an active window.
    bool GetDevicePointer(POINT& client);
    void DeviceButton(MouseButton button, bool down);
    void DeviceWheel(int delta);

    // How a window larger or smaller than its client area shows the picture.
    void SetScaleMode(ScaleMode mode) { m_ScaleMode = mode; }
    ScaleMode GetScaleMode() const { return m_ScaleMode; }

    // The window with the focus, or null.
    HostWindow* GetActiveWindow() const { return m_Active; }
    // The caret rectangle last given to SetCandidateWindow (empty for the default place).
    RECT GetCandidateArea() const { return m_CandidateArea; }

protected:
    // --- Backend hooks ---
    virtual std::unique_ptr<HostWindow> _NewWindow() { return std::make_unique<HostWindow>(); }
    // The record is filled in; make the real window. False fails the creation.
    virtual bool _OnCreated(HostWindow& window) { return true; }
    // Turn the platform's pending events into input (the _...Event helpers below).
    virtual void _PollEvents() {}
    // A picture that a presented frame may be written into alongside window.contents, in the
    // same pass, so that the backend need not copy it out of the contents afterwards.
    virtual bool _ContentsMirror(HostWindow& window, PixelMirror& mirror) { return false; }
    // Part of window.contents changed (and the mirror with it, when `mirrored`);
    // _OnFrameShown follows once the change is complete.
    virtual void _OnContentsChanged(HostWindow& window, const RECT& rect, bool mirrored) {}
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
    virtual SIZE _DesktopSize() { return m_Display.GetScreenSize(); }
    // Shows a message box; returns the answer.
    virtual int _ShowMessageBox(HostWindow* owner, std::string_view sjisText,
                                std::string_view sjisCaption, uint32_t type) = 0;

    // --- Input, called by the backend while polling (window thread) ---
    // vk may name a left/right key (VK_LCONTROL ...); the message carries the generic key.
    void _KeyEvent(uint32_t vk, bool down, uint32_t scanCode = 0, bool repeat = false);
    void _MouseMoveEvent(HostWindow* window, POINT client);
    // Where the client picture lies in the window's output, and a pointer position on the
    // output as client pixels.
    FrameFit _Fit(const HostWindow& window) const;
    POINT _OutputToClient(const HostWindow& window, POINT output) const;
    void _MouseButtonEvent(HostWindow* window, MouseButton button, bool down, POINT client);
    // delta as the wheel message carries it: +120 per notch away from the user.
    void _MouseWheelEvent(HostWindow* window, int delta);
    void _ActivateEvent(HostWindow* window, bool active);
    // Typed text through the IME (Shift-JIS), for the focused window while the IME is open:
    // a composition in progress (empty: cancelled), or confirmed text.
    void _CompositionEvent(std::string sjisText, int32_t cursorBytes);
    void _ResultEvent(std::string sjisText);
    void _CloseEvent(HostWindow* window);

    HostWindow* _Find(WindowHandle window) { return m_Windows.Find(window); }
    // Frees every window without sending it anything (the host is going away).
    void _ReleaseWindows();
    std::vector<HostWindow*> _Windows() { return m_Windows.All(); }
    void _Post(HostWindow* window, uint32_t message, WPARAM wParam, LPARAM lParam) {
        m_Windows.Post(window, message, wParam, lParam);
    }

private:
    void _Post(HostWindow* window, const HostMessage& message);
    void _PostToActive(const std::vector<HostMessage>& messages);
    void _SetActive(HostWindow* window, bool active);
    void _EndComposition() { _PostToActive(m_TextInput.End()); }
    // Turns an end request from the system (end_signals.h) into one WM_CLOSE of the first
    // window, marked kCloseWithoutAsking.
    void _PassEndRequest();
    // The pointer over the shown caption strip: button -1 for a move.
    void _StripPointer(HostWindow& window, POINT client, int button, bool down);
    void _FillBlack(HostWindow& window);
    // Where a device standing in for the mouse points, on the client area.
    POINT _DevicePointer(HostWindow& window);

    WindowList m_Windows;
    HostInput m_Input;
    HostTextInput m_TextInput;
    DisplayModes m_Display;
    HostWindow* m_Active = nullptr;
    // While an IME message is dispatched: the state it announced.
    std::shared_ptr<const ImeText> m_DispatchedIme;
    RECT m_CandidateArea{};
    bool m_EndPassed = false;
    ScaleMode m_ScaleMode = ScaleMode::Sharp;
};

}  // namespace platform
