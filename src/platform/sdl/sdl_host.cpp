#include "platform/sdl/sdl_host.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/first_frame.h"
#include "platform/log.h"
#include "platform/sdl/sdl_frame_scaler.h"
#include "platform/sdl/sdl_icon.h"
#include "platform/sdl/sdl_keymap.h"
#include "platform/sdl/sdl_message_box.h"
#include "platform/sdl/sdl_output.h"
#include "platform/text/encoding.h"
#include "platform/virtual_keys.h"

namespace platform {

struct SdlHost::SdlWindow final : HostWindow {
    SDL_Window* window = nullptr;
    std::unique_ptr<SdlOutput> presentation;
    SIZE frameSize{};     // the client size the presentation was set up for
    SIZE windowedSize{};  // the window's size before it went full screen
    bool needsRender = true;

    ~SdlWindow() override {
        presentation.reset();
        if (window) SDL_DestroyWindow(window);
    }
};

namespace {

std::string SdlError() {
    return SDL_GetError();
}

}  // namespace

SdlHost::SdlHost(const SdlHostOptions& options) : m_Options(options) {
    m_Options.scale = std::clamp(m_Options.scale, 1, 8);
}

SdlHost::~SdlHost() {
    _ReleaseWindows();
    if (m_VideoReady) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool SdlHost::_InitVideo() {
    if (m_VideoReady) return true;
    if (m_VideoFailed) return false;
    // The window thread starts video, owns the windows and pumps their events.
    // A game in a window keeps the desktop's compositor; the first click into the window
    // already counts, as it does for a window that gets activated by a click.
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    // The program catches the end signals itself (end_signals.h), the same way in every host.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    // Losing the focus in full screen is the game's business (it may go back to a window).
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    // The game draws the text being composed itself; the system shows only its candidate
    // list, and compositions of any length arrive whole.
    SDL_SetHint(SDL_HINT_IME_INTERNAL_EDITING, "0");
    SDL_SetHint(SDL_HINT_IME_SHOW_UI, "1");
    SDL_SetHint(SDL_HINT_IME_SUPPORT_EXTENDED_TEXT, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        KLOG_ERROR("SDL video cannot start: %s", SdlError().c_str());
        m_VideoFailed = true;
        return false;
    }
    // Without a display SDL falls back to drivers that show nothing; a window there would
    // wait for a player who cannot see it. Those drivers serve only when asked for by name.
    const char* driver = SDL_GetCurrentVideoDriver();
    const bool invisible =
        driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
    if (invisible && !SDL_getenv("SDL_VIDEODRIVER")) {
        KLOG_ERROR("no display (SDL found only its %s driver)", driver);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        m_VideoFailed = true;
        return false;
    }
    // Keys stay plain key presses until a text field asks for typed text.
    SDL_StopTextInput();
    m_VideoReady = true;
    return true;
}

bool SdlHost::OpenDisplay() {
    return _InitVideo();
}

SIZE SdlHost::_DesktopSize() {
    SDL_DisplayMode mode;
    if (_InitVideo() && SDL_GetDesktopDisplayMode(0, &mode) == 0) return SIZE{mode.w, mode.h};
    return HostBase::_DesktopSize();
}

bool SdlHost::GetCursorPos(POINT& point) {
    const auto windows = _Windows();
    if (!m_VideoReady || windows.empty()) return HostBase::GetCursorPos(point);
    auto& window = *static_cast<SdlWindow*>(windows.front());
    int x = 0, y = 0;
    if (SDL_GetMouseFocus() == window.window) {
        // Inside the window SDL follows the pointer from its events: no trip to the display
        // server, which the game's many questions per frame would otherwise cost.
        SDL_GetMouseState(&x, &y);
    } else {
        int windowX = 0, windowY = 0;
        SDL_GetGlobalMouseState(&x, &y);
        SDL_GetWindowPosition(window.window, &windowX, &windowY);
        x -= windowX;
        y -= windowY;
    }
    point = _OutputToClient(window, POINT{x, y});
    return ClientToScreen(&window, point);
}

std::unique_ptr<HostWindow> SdlHost::_NewWindow() {
    return std::make_unique<SdlWindow>();
}

SdlHost::SdlWindow* SdlHost::_FromId(uint32_t windowId) {
    SDL_Window* target = SDL_GetWindowFromID(windowId);
    for (HostWindow* window : _Windows()) {
        auto* sdl = static_cast<SdlWindow*>(window);
        if (sdl->window == target) return sdl;
    }
    return nullptr;
}

bool SdlHost::_OnCreated(HostWindow& base) {
    auto& window = static_cast<SdlWindow&>(base);
    if (!_InitVideo()) return false;
    const POINT origin = _ClientOrigin(window);
    const std::string title = SjisToUtf8(window.title);
    window.window = SDL_CreateWindow(
        title.c_str(), origin.x, origin.y, window.clientWidth * m_Options.scale,
        window.clientHeight * m_Options.scale, SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE);
    if (!window.window) {
        KLOG_ERROR("SDL_CreateWindow failed: %s", SdlError().c_str());
        return false;
    }
    if (SDL_Surface* icon = LoadWindowIcon(window.iconPng)) {
        SDL_SetWindowIcon(window.window, icon);
        SDL_FreeSurface(icon);
    }
    window.presentation =
        NewSdlOutput(ChooseSdlPresentation(m_Options.presentation, window.window));
    window.presentation->SetScaleMode(GetScaleMode());
    if (!window.presentation->Open(window.window, window)) return false;
    window.frameSize = window.ClientSize();
    KLOG_INFO("presenting through %s", window.presentation->Name());
    _TrackOutputSize(window);
    return true;
}

void SdlHost::_TrackOutputSize(SdlWindow& window) {
    int width = 0, height = 0;
    SDL_GetWindowSize(window.window, &width, &height);
    window.output = SIZE{width, height};
    window.presentation->Invalidate();
    window.needsRender = true;
}

// --- Events -------------------------------------------------------------------------------------

void SdlHost::_HandleWindowEvent(SdlWindow& window, uint8_t event) {
    switch (event) {
        case SDL_WINDOWEVENT_CLOSE:
            _CloseEvent(&window);
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            _ActivateEvent(&window, true);
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            _ActivateEvent(&window, false);
            break;
        // The window manager's buttons become the system commands a window receives, so the
        // game's own handling (full screen on maximise, back on restore) decides.
        case SDL_WINDOWEVENT_MINIMIZED:
            if (!window.minimized) _Post(&window, WM_SYSCOMMAND, SC_MINIMIZE, 0);
            break;
        case SDL_WINDOWEVENT_RESTORED:
            if (window.minimized) _Post(&window, WM_SYSCOMMAND, SC_RESTORE, 0);
            window.presentation->Invalidate();
            window.needsRender = true;
            break;
        case SDL_WINDOWEVENT_MAXIMIZED:
            SDL_RestoreWindow(window.window);
            _Post(&window, WM_SYSCOMMAND, SC_MAXIMIZE, 0);
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            _TrackOutputSize(window);
            break;
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SHOWN:
            window.presentation->Invalidate();
            window.needsRender = true;
            break;
        case SDL_WINDOWEVENT_LEAVE:
            if (window.stripHover != StripButton::None) {
                window.stripHover = StripButton::None;
                _OnFrameShown(window);
            }
            break;
        default:
            break;
    }
}

void SdlHost::_PollEvents() {
    if (!m_VideoReady) return;
    SDL_Event event;
    // One pump, then everything queued: a wait for input may have left SDL's end-of-poll
    // mark ahead of the events that woke it, which would end a polling loop early.
    SDL_PumpEvents();
    while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1) {
        switch (event.type) {
            case SDL_QUIT: {
                auto windows = _Windows();
                if (!windows.empty()) _CloseEvent(windows.front());
                break;
            }
            case SDL_WINDOWEVENT:
                if (SdlWindow* window = _FromId(event.window.windowID))
                    _HandleWindowEvent(*window, event.window.event);
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                const bool down = event.type == SDL_KEYDOWN;
                const SDL_Scancode code = event.key.keysym.scancode;
                const bool alt = (event.key.keysym.mod & KMOD_ALT) != 0;
                HostWindow* active = GetActiveWindow();
                if (down && active && !event.key.repeat &&
                    (code == SDL_SCANCODE_F11 || (alt && code == SDL_SCANCODE_RETURN))) {
                    _Post(active, WM_SYSCOMMAND, active->fullScreenBits ? SC_RESTORE : SC_MAXIMIZE,
                          0);
                    break;
                }
                _KeyEvent(VirtualKeyFromScancode(code), down, uint32_t(code),
                          event.key.repeat != 0);
                break;
            }
            case SDL_TEXTEDITING:
                _EditingEvent(event.edit.text, event.edit.start);
                break;
            case SDL_TEXTEDITING_EXT:
                // Compositions too long for the plain event.
                _EditingEvent(event.editExt.text, event.editExt.start);
                SDL_free(event.editExt.text);
                break;
            case SDL_TEXTINPUT:
                _ResultEvent(Utf8ToSjis(event.text.text));
                break;
            case SDL_MOUSEMOTION:
                if (SdlWindow* window = _FromId(event.motion.windowID))
                    _MouseMoveEvent(
                        window, _OutputToClient(*window, POINT{event.motion.x, event.motion.y}));
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: {
                SdlWindow* window = _FromId(event.button.windowID);
                MouseButton button;
                switch (event.button.button) {
                    case SDL_BUTTON_LEFT:
                        button = MouseButton::Left;
                        break;
                    case SDL_BUTTON_RIGHT:
                        button = MouseButton::Right;
                        break;
                    case SDL_BUTTON_MIDDLE:
                        button = MouseButton::Middle;
                        break;
                    default:
                        window = nullptr;
                        button = MouseButton::Left;
                        break;
                }
                if (window)
                    _MouseButtonEvent(
                        window, button, event.type == SDL_MOUSEBUTTONDOWN,
                        _OutputToClient(*window, POINT{event.button.x, event.button.y}));
                break;
            }
            case SDL_MOUSEWHEEL:
                if (SdlWindow* window = _FromId(event.wheel.windowID)) {
                    int notches = event.wheel.y;
                    if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
                    _MouseWheelEvent(window, std::clamp(notches, -273, 273) * WHEEL_DELTA);
                }
                break;
            default:
                break;
        }
    }
}

void SdlHost::PumpMessages() {
    HostBase::PumpMessages();
    _RenderPending();
}

void SdlHost::_RenderPending() {
    // What was presented since the last pump reaches the screen once, however many
    // rectangles it came in.
    for (HostWindow* window : _Windows()) {
        auto* sdl = static_cast<SdlWindow*>(window);
        if (sdl->needsRender) _Render(*sdl);
    }
}

bool SdlHost::WaitForInput(uint32_t milliseconds) {
    _RenderPending();
    if (milliseconds == 0) return false;
    // The event stays queued for the next pump; joysticks are read by the game's own poll,
    // so SDL can sleep on the display connection instead of polling.
    return SDL_WaitEventTimeout(nullptr, int(std::min<uint32_t>(milliseconds, INT32_MAX))) == 1;
}

// --- Output -------------------------------------------------------------------------------------

bool SdlHost::_ContentsMirror(HostWindow& base, PixelMirror& mirror) {
    auto& window = static_cast<SdlWindow&>(base);
    return window.presentation->Mirror(window, mirror);
}

void SdlHost::_OnContentsChanged(HostWindow& base, const RECT& rect, bool mirrored) {
    auto& window = static_cast<SdlWindow&>(base);
    if (mirrored)
        window.presentation->MirrorChanged(rect);
    else
        window.presentation->ContentsChanged(window, rect);
    window.needsRender = true;
}

void SdlHost::_OnFrameShown(HostWindow& base) {
    auto& window = static_cast<SdlWindow&>(base);
    window.needsRender = true;
    window.presentation->OverlaysChanged();
}

void SdlHost::_Render(SdlWindow& window) {
    window.needsRender = false;
    if (!window.visible || window.minimized) return;
    window.presentation->SetScaleMode(GetScaleMode());
    window.presentation->Render(window);
    if (m_FramePresented) NoteFirstFrameOnScreen();
}

bool SdlHost::Present(WindowHandle window, const FrameView& frame, const RECT* rects,
                      size_t count) {
    m_FramePresented = true;
    return HostBase::Present(window, frame, rects, count);
}

bool SdlHost::CaptureWindow(WindowHandle handle, std::vector<uint32_t>& pixels, SIZE& size) {
    auto* window = static_cast<SdlWindow*>(_Find(handle));
    if (!window) return false;
    window->presentation->SetScaleMode(GetScaleMode());
    return window->presentation->Capture(*window, pixels, size);
}

bool SdlHost::_ApplyFullScreen(HostWindow& base, int bitsPerPixel) {
    auto& window = static_cast<SdlWindow&>(base);
    const bool wasFullScreen =
        (SDL_GetWindowFlags(window.window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    if (bitsPerPixel && !wasFullScreen) window.windowedSize = window.output;
    if (SDL_SetWindowFullscreen(window.window, bitsPerPixel ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) !=
        0) {
        KLOG_WARN("full screen switch failed: %s", SdlError().c_str());
        return false;
    }
    // Back in a window at the size the player had given it.
    if (!bitsPerPixel && wasFullScreen) {
        const SIZE size = window.windowedSize.cx > 0 ? window.windowedSize
                                                     : SIZE{window.clientWidth * m_Options.scale,
                                                            window.clientHeight * m_Options.scale};
        SDL_SetWindowSize(window.window, size.cx, size.cy);
    }
    _TrackOutputSize(window);
    return true;
}

void SdlHost::_ApplyShow(HostWindow& base, ShowCommand command) {
    auto& window = static_cast<SdlWindow&>(base);
    switch (command) {
        case ShowCommand::Show:
            SDL_ShowWindow(window.window);
            break;
        case ShowCommand::Hide:
            SDL_HideWindow(window.window);
            break;
        case ShowCommand::Minimize:
            SDL_MinimizeWindow(window.window);
            break;
        case ShowCommand::Restore:
        case ShowCommand::ShowMaximized:
            SDL_ShowWindow(window.window);
            SDL_RestoreWindow(window.window);
            SDL_RaiseWindow(window.window);
            break;
    }
    window.needsRender = true;
}

bool SdlHost::BringToTop(WindowHandle handle) {
    auto* window = static_cast<SdlWindow*>(_Find(handle));
    if (!window) return false;
    if (window->visible && !window->minimized) SDL_RaiseWindow(window->window);
    return HostBase::BringToTop(handle);
}

void SdlHost::_ApplyTitle(HostWindow& base) {
    auto& window = static_cast<SdlWindow&>(base);
    SDL_SetWindowTitle(window.window, SjisToUtf8(window.title).c_str());
    _OnFrameShown(window);  // the caption strip shows the title too
}

void SdlHost::_ApplyGeometry(HostWindow& base) {
    auto& window = static_cast<SdlWindow&>(base);
    if (window.fullScreenBits) return;  // the full-screen window keeps the display
    SDL_SetWindowBordered(window.window,
                          (window.style & WS_CAPTION) == WS_CAPTION ? SDL_TRUE : SDL_FALSE);
    const POINT origin = _ClientOrigin(window);
    SDL_SetWindowPosition(window.window, origin.x, origin.y);
    // A new client size gets a window of that size; otherwise the player's size stays.
    if (!(window.frameSize == window.ClientSize())) {
        SDL_SetWindowSize(window.window, window.clientWidth * m_Options.scale,
                          window.clientHeight * m_Options.scale);
        _TrackOutputSize(window);
        window.frameSize = window.ClientSize();
        window.presentation->Reset(window);
    }
}

POINT SdlHost::_ClientOrigin(HostWindow& base) {
    auto& window = static_cast<SdlWindow&>(base);
    if (window.fullScreenBits || !window.window) return HostBase::_ClientOrigin(window);
    // The window manager placed it: its client area starts where SDL says.
    int x = 0, y = 0;
    SDL_GetWindowPosition(window.window, &x, &y);
    return POINT{x, y};
}

void SdlHost::_ApplyCursorVisible(bool visible) {
    if (m_VideoReady) SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
}

void SdlHost::_WarpCursor(HostWindow& base, POINT client) {
    auto& window = static_cast<SdlWindow&>(base);
    const POINT output = FrameToOutput(_Fit(window), window.ClientSize(), client);
    SDL_WarpMouseInWindow(window.window, output.x, output.y);
}

// --- IME ----------------------------------------------------------------------------------------

void SdlHost::_ApplyImeOpen(HostWindow&, bool open) {
    if (!m_VideoReady) return;
    if (open)
        SDL_StartTextInput();
    else
        SDL_StopTextInput();
}

void SdlHost::_ApplyCompositionWindow(HostWindow& base, const POINT* position) {
    auto& window = static_cast<SdlWindow&>(base);
    // A place outside the client area asks for no system window; SDL cannot hide it, so
    // it stays where it was.
    if (!position || !window.ClientRect().Contains(position->x, position->y)) return;
    const POINT output = FrameToOutput(_Fit(window), window.ClientSize(), *position);
    SDL_Rect area{output.x, output.y, 1, 1};
    SDL_SetTextInputRect(&area);
}

void SdlHost::_ApplyCandidateWindow(HostWindow& base, const RECT* caret) {
    auto& window = static_cast<SdlWindow&>(base);
    if (!m_VideoReady || !caret) return;
    // The rectangle is given in the window's own pixels, which the scaled picture maps to.
    const FrameFit fit = _Fit(window);
    const POINT topLeft = FrameToOutput(fit, window.ClientSize(), POINT{caret->left, caret->top});
    const POINT bottomRight =
        FrameToOutput(fit, window.ClientSize(), POINT{caret->right, caret->bottom});
    SDL_Rect area{topLeft.x, topLeft.y, std::max(bottomRight.x - topLeft.x, 1),
                  std::max(bottomRight.y - topLeft.y, 1)};
    SDL_SetTextInputRect(&area);
}

void SdlHost::_EditingEvent(const char* utf8Text, int32_t caretCharacters) {
    // The caret comes in characters; the engine counts Shift-JIS bytes.
    const std::string utf8 = utf8Text;
    size_t caret = 0;
    for (int32_t n = 0; caret < utf8.size() && n < caretCharacters; ++n) {
        ++caret;
        while (caret < utf8.size() && (uint8_t(utf8[caret]) & 0xC0) == 0x80) ++caret;
    }
    _CompositionEvent(Utf8ToSjis(utf8), int32_t(Utf8ToSjis(utf8.substr(0, caret)).size()));
}

// --- Message box --------------------------------------------------------------------------------

int SdlHost::_ShowMessageBox(HostWindow* owner, std::string_view sjisText,
                             std::string_view sjisCaption, uint32_t type) {
    return ShowSdlMessageBox(owner ? static_cast<SdlWindow*>(owner)->window : nullptr, sjisText,
                             sjisCaption, type);
}

}  // namespace platform
