#include "platform/sdl/sdl_host.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/log.h"
#include "platform/sdl/sdl_frame_scaler.h"
#include "platform/sdl/sdl_icon.h"
#include "platform/sdl/sdl_keymap.h"
#include "platform/sdl/sdl_message_box.h"
#include "platform/text/encoding.h"
#include "platform/virtual_keys.h"

namespace platform {

struct SdlHost::SdlWindow final : HostWindow {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* frame = nullptr;      // the client area, ARGB8888 = 0x00RRGGBB words
    SDL_Texture* strip = nullptr;      // the caption strip, redrawn when it changes
    SDL_Texture* noticeBar = nullptr;  // the notice bar, remade when its text changes
    std::string noticeDrawn;
    SdlFrameScaler scaler;
    SIZE frameSize{};     // the size the frame texture was made at
    SIZE windowedSize{};  // the window's size before it went full screen
    bool needsRender = true;
    bool stripStale = true;

    ~SdlWindow() override {
        if (strip) SDL_DestroyTexture(strip);
        if (noticeBar) SDL_DestroyTexture(noticeBar);
        scaler.Release();
        if (frame) SDL_DestroyTexture(frame);
        if (renderer) SDL_DestroyRenderer(renderer);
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
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    // Losing the focus in full screen is the game's business (it may go back to a window).
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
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
    int globalX = 0, globalY = 0, windowX = 0, windowY = 0;
    SDL_GetGlobalMouseState(&globalX, &globalY);
    SDL_GetWindowPosition(window.window, &windowX, &windowY);
    point = _OutputToClient(window, POINT{globalX - windowX, globalY - windowY});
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
    window.renderer = SDL_CreateRenderer(window.window, -1, SDL_RENDERER_ACCELERATED);
    if (!window.renderer)
        window.renderer = SDL_CreateRenderer(window.window, -1, SDL_RENDERER_SOFTWARE);
    if (!window.renderer) {
        KLOG_ERROR("no renderer for the window: %s", SdlError().c_str());
        return false;
    }
    _TrackOutputSize(window);
    return _MakeFrameTexture(window);
}

bool SdlHost::_MakeFrameTexture(SdlWindow& window) {
    if (window.frame) SDL_DestroyTexture(window.frame);
    if (window.strip) SDL_DestroyTexture(window.strip);
    window.strip = nullptr;
    if (window.noticeBar) SDL_DestroyTexture(window.noticeBar);
    window.noticeBar = nullptr;
    window.noticeDrawn.clear();
    window.scaler.Release();
    window.frame =
        SDL_CreateTexture(window.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                          window.clientWidth, window.clientHeight);
    window.frameSize = window.ClientSize();
    if (window.frame) return true;
    KLOG_ERROR("no texture for the frame: %s", SdlError().c_str());
    return false;
}

void SdlHost::_TrackOutputSize(SdlWindow& window) {
    int width = 0, height = 0;
    SDL_GetWindowSize(window.window, &width, &height);
    window.output = SIZE{width, height};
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
    while (SDL_PollEvent(&event)) {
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
            case SDL_TEXTEDITING: {
                // The caret comes in characters; the engine counts Shift-JIS bytes.
                const std::string utf8 = event.edit.text;
                size_t caret = 0;
                for (int32_t n = 0; caret < utf8.size() && n < event.edit.start; ++n) {
                    ++caret;
                    while (caret < utf8.size() && (uint8_t(utf8[caret]) & 0xC0) == 0x80) ++caret;
                }
                _CompositionEvent(Utf8ToSjis(utf8),
                                  int32_t(Utf8ToSjis(utf8.substr(0, caret)).size()));
                break;
            }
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
    // What was presented since the last pump reaches the screen once, however many
    // rectangles it came in.
    for (HostWindow* window : _Windows()) {
        auto* sdl = static_cast<SdlWindow*>(window);
        if (sdl->needsRender) _Render(*sdl);
    }
}

// --- Output -------------------------------------------------------------------------------------

void SdlHost::_OnContentsChanged(HostWindow& base, const RECT& rect) {
    auto& window = static_cast<SdlWindow&>(base);
    const SDL_Rect area{rect.left, rect.top, rect.Width(), rect.Height()};
    const uint32_t* first =
        window.contents.data() + size_t(rect.top) * size_t(window.clientWidth) + size_t(rect.left);
    if (SDL_UpdateTexture(window.frame, &area, first, window.clientWidth * 4) != 0)
        KLOG_WARN("texture upload failed: %s", SdlError().c_str());
    window.needsRender = true;
}

void SdlHost::_OnFrameShown(HostWindow& base) {
    auto& window = static_cast<SdlWindow&>(base);
    window.needsRender = true;
    window.stripStale = true;
}

void SdlHost::_Render(SdlWindow& window) {
    window.needsRender = false;
    if (!window.visible || window.minimized) return;
    _Compose(window);
    SDL_RenderPresent(window.renderer);
}

bool SdlHost::CaptureWindow(WindowHandle handle, std::vector<uint32_t>& pixels, SIZE& size) {
    auto* window = static_cast<SdlWindow*>(_Find(handle));
    if (!window) return false;
    int width = 0, height = 0;
    if (SDL_GetRendererOutputSize(window->renderer, &width, &height) != 0 || width <= 0 ||
        height <= 0)
        return false;
    _Compose(*window);
    pixels.assign(size_t(width) * size_t(height), 0);
    const bool read = SDL_RenderReadPixels(window->renderer, nullptr, SDL_PIXELFORMAT_ARGB8888,
                                           pixels.data(), width * 4) == 0;
    if (!read) {
        KLOG_WARN("%s", SdlError().c_str());
        return false;
    }
    for (uint32_t& pixel : pixels) pixel &= 0xFFFFFF;
    size = SIZE{width, height};
    return true;
}

void SdlHost::_Compose(SdlWindow& window) {
    SDL_SetRenderDrawColor(window.renderer, 0, 0, 0, 255);
    // The whole output again: the renderer may have taken the window's size before the
    // desktop had finished resizing it (full screen), and keep a stale viewport.
    SDL_RenderSetViewport(window.renderer, nullptr);
    SDL_RenderClear(window.renderer);
    // The picture is fitted to the renderer's pixels, which may outnumber the window's
    // units on a high-density display.
    int width = 0, height = 0;
    SDL_GetRendererOutputSize(window.renderer, &width, &height);
    const FrameFit fit = FitFrame(window.ClientSize(), SIZE{width, height}, GetScaleMode());
    window.scaler.Draw(window.renderer, window.frame, window.ClientSize(), fit);
    if (window.stripShown) {
        if (!window.strip) {
            window.strip = SDL_CreateTexture(window.renderer, SDL_PIXELFORMAT_ARGB8888,
                                             SDL_TEXTUREACCESS_STATIC, window.clientWidth,
                                             kCaptionStripHeight);
            window.stripStale = true;
        }
        if (window.strip && window.stripStale) {
            const auto pixels = RenderCaptionStrip(window.clientWidth, window.style, window.title,
                                                   window.stripHover, window.stripPressed);
            SDL_UpdateTexture(window.strip, nullptr, pixels.data(), window.clientWidth * 4);
            window.stripStale = false;
        }
        // The strip covers the picture's top rows, scaled with it.
        const SDL_Rect area{fit.target.left, fit.target.top, fit.target.Width(),
                            kCaptionStripHeight * fit.target.Height() / window.clientHeight};
        if (window.strip) SDL_RenderCopy(window.renderer, window.strip, nullptr, &area);
    }
    _ComposeNotice(window, fit);
}

void SdlHost::_ComposeNotice(SdlWindow& window, const FrameFit& fit) {
    if (window.notice.empty()) return;
    if (!window.noticeBar || window.noticeDrawn != window.notice) {
        if (!window.noticeBar)
            window.noticeBar = SDL_CreateTexture(window.renderer, SDL_PIXELFORMAT_ARGB8888,
                                                 SDL_TEXTUREACCESS_STATIC, window.clientWidth,
                                                 kCaptionStripHeight);
        if (!window.noticeBar) return;
        const auto pixels = RenderNoticeBar(window.clientWidth, window.notice);
        SDL_UpdateTexture(window.noticeBar, nullptr, pixels.data(), window.clientWidth * 4);
        window.noticeDrawn = window.notice;
    }
    // Over the picture's bottom rows, scaled with it.
    const int32_t height = kCaptionStripHeight * fit.target.Height() / window.clientHeight;
    const SDL_Rect area{fit.target.left, fit.target.bottom - height, fit.target.Width(), height};
    SDL_RenderCopy(window.renderer, window.noticeBar, nullptr, &area);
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
        if (_MakeFrameTexture(window)) _OnContentsChanged(window, window.ClientRect());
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

// --- Message box --------------------------------------------------------------------------------

int SdlHost::_ShowMessageBox(HostWindow* owner, std::string_view sjisText,
                             std::string_view sjisCaption, uint32_t type) {
    return ShowSdlMessageBox(owner ? static_cast<SdlWindow*>(owner)->window : nullptr, sjisText,
                             sjisCaption, type);
}

}  // namespace platform
