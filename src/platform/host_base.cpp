/*
 * Implements the host interface on window records kept in m_Windows, leaving the desktop-specific
 * work to the _Apply*, _On* and related hooks. Each pump first runs _PollEvents, whose desktop
 * events arrive through _KeyEvent, _MouseMoveEvent, _MouseButtonEvent, _MouseWheelEvent,
 * _ActivateEvent, _CloseEvent and the IME events. These update the shared input, text-input and
 * display state and post messages. PumpMessages then dispatches the queue through SendMessage to
 * each window's procedure or DefWindowProc, then paints invalid windows, then drops expired
 * notices. m_Active names the single window receiving keys and typed text; the Device* calls drive
 * the same mouse and key paths from scripted input.
 */
#include "platform/host_base.h"

#include <algorithm>

#include "platform/clock.h"
#include "platform/end_signals.h"
#include "platform/frame_convert.h"
#include "platform/log.h"
#include "platform/text/encoding.h"

namespace platform {
namespace {

// Passed as the button argument so the strip tracks hover only; real buttons are passed as
// int(MouseButton).
constexpr int kMoveOnly = -1;  // _StripPointer: the cursor moved, no button changed

}  // namespace

HostBase::HostBase() = default;
HostBase::~HostBase() = default;

// The active pointer is dropped together with the records so it cannot refer to a freed window.
void HostBase::_ReleaseWindows() {
    m_Windows.Clear();
    m_Active = nullptr;
}

// A message number of 0 means there is nothing to post and is skipped. The IME payload travels
// with the queued message so GetCompositionString can return that message's state during dispatch.
void HostBase::_Post(HostWindow* window, const HostMessage& message) {
    if (message.message)
        m_Windows.Post(window, message.message, message.wParam, message.lParam, message.ime);
}

void HostBase::_PostToActive(const std::vector<HostMessage>& messages) {
    // Without an active window the messages are dropped.
    if (!m_Active) return;
    for (const HostMessage& message : messages) _Post(m_Active, message);
}

// --- Window -------------------------------------------------------------------------------

WindowHandle HostBase::CreateWindow(const WindowDesc& desc) {
    // Sizes are checked before anything is allocated; contents then hold width * height words,
    // computed in size_t. For example, 800x600 gives 480000 black pixels.
    if (desc.clientWidth <= 0 || desc.clientHeight <= 0) {
        KLOG_ERROR("bad client size %dx%d", desc.clientWidth, desc.clientHeight);
        return nullptr;
    }
    std::unique_ptr<HostWindow> record = _NewWindow();
    record->procedure = desc.procedure;
    record->userData = desc.userData;
    record->title = desc.title;
    record->iconPng = desc.iconPng;
    // WS_VISIBLE is held back until WM_CREATE has been handled. ShowWindow below then finds the
    // window hidden, invalidates it with erase and activates it, so the procedure sees creation
    // before activation.
    record->style = desc.style & ~WS_VISIBLE;
    record->clientWidth = desc.clientWidth;
    record->clientHeight = desc.clientHeight;
    record->contents.assign(size_t(desc.clientWidth) * size_t(desc.clientHeight), 0);
    // The outer rectangle includes the caption when the style has one, so centring uses the full
    // height. For example, a 1024x768 screen and an 800x600 client with caption height H give x =
    // 112 and y = (168 - H) / 2.
    const RECT outer = AdjustWindowRect(record->ClientRect(), desc.style);
    if (desc.center) {
        const SIZE screen = GetScreenSize();
        record->x = (screen.cx - outer.Width()) / 2;
        record->y = (screen.cy - outer.Height()) / 2;
    } else {
        record->x = desc.x;
        record->y = desc.y;
    }
    // When the desktop side fails, the record is freed as it leaves scope and is never registered.
    if (!_OnCreated(*record)) {
        KLOG_ERROR("the window could not be created");
        return nullptr;
    }
    // m_Windows takes ownership; the raw record pointer is the handle given out.
    HostWindow* window = m_Windows.Add(std::move(record));
    SendMessage(window, WM_CREATE, 0, 0);
    if (desc.style & WS_VISIBLE) {
        window->style |= WS_VISIBLE;
        ShowWindow(window, ShowCommand::Show);
    }
    return window;
}

void HostBase::DestroyWindow(WindowHandle handle) {
    HostWindow* window = _Find(handle);
    if (!window) return;
    // WM_DESTROY is sent while the record is still registered so the procedure can still query it.
    // The active pointer is then cleared before removal, and the removed record is freed at the
    // end of this function.
    SendMessage(window, WM_DESTROY, 0, 0);
    if (m_Active == window) m_Active = nullptr;
    // Null when it was destroyed again from inside WM_DESTROY.
    std::unique_ptr<HostWindow> doomed = m_Windows.Remove(window);
}

bool HostBase::IsWindow(WindowHandle window) {
    return _Find(window) != nullptr;
}

void* HostBase::GetUserData(WindowHandle handle) {
    HostWindow* window = _Find(handle);
    return window ? window->userData : nullptr;
}

void HostBase::SetUserData(WindowHandle handle, void* data) {
    if (HostWindow* window = _Find(handle)) window->userData = data;
}

bool HostBase::SetTitle(WindowHandle handle, std::string_view sjisTitle) {
    HostWindow* window = _Find(handle);
    if (!window) return false;
    window->title = std::string(sjisTitle);
    _ApplyTitle(*window);
    return true;
}

bool HostBase::SetStyle(WindowHandle handle, uint32_t style) {
    HostWindow* window = _Find(handle);
    if (!window) return false;
    // WS_VISIBLE always follows the visible flag, so SetStyle cannot show or hide a window; only
    // ShowWindow can.
    window->style = (style & ~WS_VISIBLE) | (window->visible ? WS_VISIBLE : 0);
    _ApplyGeometry(*window);
    return true;
}

uint32_t HostBase::GetStyle(WindowHandle handle) {
    HostWindow* window = _Find(handle);
    return window ? window->style : 0;
}

bool HostBase::ShowWindow(WindowHandle handle, ShowCommand command) {
    HostWindow* window = _Find(handle);
    if (!window) return false;
    switch (command) {
        // Only the first show invalidates the whole client area with erase, giving WM_ERASEBKGND
        // and WM_PAINT on the next pump. A minimised window is shown without taking activation.
        case ShowCommand::Show:
            if (!window->visible) {
                window->visible = true;
                window->style |= WS_VISIBLE;
                window->Invalidate(nullptr, true);
            }
            _ApplyShow(*window, command);
            if (!window->minimized) _SetActive(window, true);
            break;
        case ShowCommand::Hide:
            window->visible = false;
            window->style &= ~WS_VISIBLE;
            _ApplyShow(*window, command);
            _SetActive(window, false);
            break;
        case ShowCommand::Minimize:
            // Minimising twice does nothing the second time, so WM_SIZE(SIZE_MINIMIZED) is posted
            // once per minimise.
            if (!window->minimized) {
                window->minimized = true;
                _ApplyShow(*window, command);
                _SetActive(window, false);
                _Post(window, WM_SIZE, SIZE_MINIMIZED, 0);
            }
            break;
        case ShowCommand::Restore:
        // Maximise is treated as a restore here. Coming back from minimised posts
        // WM_SIZE(SIZE_RESTORED) with the client size packed into lParam, 800 low and 600 high for
        // 800x600, and the whole area is repainted.
        case ShowCommand::ShowMaximized:
            window->visible = true;
            window->style |= WS_VISIBLE;
            _ApplyShow(*window, command);
            if (window->minimized) {
                window->minimized = false;
                _Post(window, WM_SIZE, SIZE_RESTORED,
                      MAKELPARAM(window->clientWidth, window->clientHeight));
                window->Invalidate(nullptr, true);
            }
            _SetActive(window, true);
            break;
    }
    return true;
}

bool HostBase::BringToTop(WindowHandle handle) {
    HostWindow* window = _Find(handle);
    if (!window) return false;
    // A hidden or minimised window keeps its state and the call still succeeds.
    if (window->visible && !window->minimized) _SetActive(window, true);
    return true;
}

bool HostBase::SetFocus(WindowHandle handle) {
    return BringToTop(handle);
}

bool HostBase::IsActive(WindowHandle handle) {
    HostWindow* window = _Find(handle);
    return window && window == m_Active;
}

bool HostBase::IsMinimized(WindowHandle handle) {
    HostWindow* window = _Find(handle);
    return window && window->minimized;
}

// At most one window is active. Activating another first deactivates the current one, so the old
// window's WA_INACTIVE and WM_ACTIVATEAPP(0) are posted before the new one's WM_ACTIVATEAPP(1) and
// WA_ACTIVE. All four are posted, so procedures see them at the next dispatch.
void HostBase::_SetActive(HostWindow* window, bool active) {
    if (active) {
        if (m_Active == window) return;
        if (m_Active) _SetActive(m_Active, false);
        m_Active = window;
        _Post(window, WM_ACTIVATEAPP, 1, 0);
        _Post(window, WM_ACTIVATE, WA_ACTIVE, 0);
        return;
    }
    // Deactivating a window that is not the active one has no effect.
    if (m_Active != window) return;
    // Keys held while the focus leaves would otherwise stay down for ever.
    m_Input.ReleaseHeld();
    _EndComposition();
    m_Active = nullptr;
    _Post(window, WM_ACTIVATE, WA_INACTIVE, 0);
    _Post(window, WM_ACTIVATEAPP, 0, 0);
}

// --- Geometry -----------------------------------------------------------------------------

SIZE HostBase::GetScreenSize() {
    // In full screen the display runs at the window's size.
    for (HostWindow* window : _Windows())
        if (window->fullScreenBits) return SIZE{window->clientWidth, window->clientHeight};
    // No window is full screen, so the desktop's own size applies.
    return _DesktopSize();
}

void HostBase::SetScreenSize(SIZE size) {
    m_Display.SetScreenSize(size);
}

SIZE HostBase::GetClientSize(WindowHandle handle) {
    HostWindow* window = _Find(handle);
    return window ? SIZE{window->clientWidth, window->clientHeight} : SIZE{};
}

bool HostBase::SetClientSize(WindowHandle handle, int32_t width, int32_t height) {
    HostWindow* window = _Find(handle);
    if (!window || width <= 0 || height <= 0) return false;
    // The buffer is reallocated only on a real change, but the geometry is applied on every call.
    if (width != window->clientWidth || height != window->clientHeight)
        window->Resize(width, height);
    _ApplyGeometry(*window);
    return true;
}

bool HostBase::SetPosition(WindowHandle handle, int32_t x, int32_t y) {
    HostWindow* window = _Find(handle);
    if (!window) return false;
    window->x = x;
    window->y = y;
    _ApplyGeometry(*window);
    return true;
}

// In full screen the client starts at the screen origin. Otherwise AdjustWindowRect of an empty
// rectangle yields the caption offset, so a window at (100, 50) with caption height H has its
// client at (100, 50 + H).
POINT HostBase::_ClientOrigin(HostWindow& window) {
    if (window.fullScreenBits) return POINT{0, 0};
    const RECT outer = AdjustWindowRect(RECT{}, window.style);
    return POINT{window.x - outer.left, window.y - outer.top};
}

bool HostBase::ClientToScreen(WindowHandle handle, POINT& point) {
    HostWindow* window = _Find(handle);
    if (!window) return false;
    const POINT origin = _ClientOrigin(*window);
    point.x += origin.x;
    point.y += origin.y;
    return true;
}

bool HostBase::ScreenToClient(WindowHandle handle, POINT& point) {
    HostWindow* window = _Find(handle);
    if (!window) return false;
    const POINT origin = _ClientOrigin(*window);
    point.x -= origin.x;
    point.y -= origin.y;
    return true;
}

RECT HostBase::AdjustWindowRect(const RECT& client, uint32_t style) {
    RECT outer = client;
    // Both WS_CAPTION bits must be set; a style with only one of them adds nothing. Only the top
    // edge grows, since no border is counted.
    if ((style & WS_CAPTION) == WS_CAPTION) outer.top -= kCaptionStripHeight;
    return outer;
}

// --- Messages -----------------------------------------------------------------------------

bool HostBase::PostMessage(WindowHandle handle, uint32_t message, WPARAM wParam, LPARAM lParam) {
    return m_Windows.Post(handle, message, wParam, lParam);
}

LRESULT HostBase::SendMessage(WindowHandle handle, uint32_t message, WPARAM wParam, LPARAM lParam) {
    HostWindow* window = _Find(handle);
    if (!window) return 0;
    // A window without a procedure gets the default handling.
    if (window->procedure) return window->procedure(window, message, wParam, lParam);
    return DefWindowProc(window, message, wParam, lParam);
}

void HostBase::PumpMessages() {
    // Order matters: desktop events are queued first, then any end request, then everything is
    // dispatched. Messages posted during dispatch are drained in the same loop.
    _PollEvents();
    _PassEndRequest();
    QueuedMessage next;
    while (m_Windows.Next(next)) {
        // During each dispatch the message's own IME snapshot answers GetCompositionString and
        // GetCompositionCursor. After it is reset, they read the live text-input state again.
        m_DispatchedIme = std::move(next.ime);
        SendMessage(next.window, next.message, next.wParam, next.lParam);
        m_DispatchedIme.reset();
    }
    // Painting comes after everything else, as the window system orders it.
    for (HostWindow* window : _Windows()) {
        // A procedure run earlier in this pump may have destroyed a listed window, so each one is
        // checked again before it is painted.
        if (!IsWindow(window) || !window->visible || window->minimized || window->invalid.IsEmpty())
            continue;
        SendMessage(window, WM_PAINT, 0, 0);
        // A procedure that neither painted nor passed the message on must not be asked again
        // every frame.
        if (IsWindow(window)) window->invalid = RECT{};
    }
    // Notices whose time is up go.
    const uint32_t now = GetClock().Now();
    for (HostWindow* window : _Windows()) {
        // The signed difference copes with the 32-bit clock wrapping. With noticeEnd = 10 and now
        // = 0xFFFFFFF0, the difference is -26, so the notice stays.
        if (window->notice.empty() || int32_t(now - window->noticeEnd) < 0) continue;
        window->notice.clear();
        // The frame is shown again without the notice.
        _OnFrameShown(*window);
    }
}

LRESULT HostBase::DefWindowProc(WindowHandle handle, uint32_t message, WPARAM wParam,
                                LPARAM lParam) {
    HostWindow* window = _Find(handle);
    if (!window) return 0;
    switch (message) {
        case WM_CLOSE:
            DestroyWindow(window);
            return 0;
        case WM_SYSCOMMAND:
            // The low four bits of wParam are ignored when picking the command.
            switch (wParam & 0xFFF0) {
                case SC_MINIMIZE:
                    ShowWindow(window, ShowCommand::Minimize);
                    break;
                case SC_RESTORE:
                    ShowWindow(window, ShowCommand::Restore);
                    break;
                case SC_MAXIMIZE:
                    ShowWindow(window, ShowCommand::ShowMaximized);
                    break;
                case SC_CLOSE:
                    // Posted rather than handled here, so the procedure receives its own WM_CLOSE
                    // and can choose what to do with it.
                    PostMessage(window, WM_CLOSE, 0, 0);
                    break;
                default:
                    break;
            }
            return 0;
        case WM_ERASEBKGND:
            _FillBlack(*window);
            return 1;
        case WM_PAINT:
            // BeginPaint validates the area, so an unhandled WM_PAINT does not come back.
            BeginPaint(window);
            EndPaint(window);
            return 0;
        default:
            return 0;
    }
}

void HostBase::PostQuitMessage(int) {
    // The exit code is not kept.
    m_Windows.PostQuit();
}

bool HostBase::IsQuitPosted() {
    return m_Windows.IsQuitPosted();
}

// --- Painting and presentation --------------------------------------------------------------

bool HostBase::InvalidateRect(WindowHandle handle, const RECT* rect, bool erase) {
    HostWindow* window = _Find(handle);
    if (!window) return false;
    window->Invalidate(rect, erase);
    return true;
}

RECT HostBase::BeginPaint(WindowHandle handle) {
    HostWindow* window = _Find(handle);
    if (!window) return RECT{};
    if (window->erasePending) {
        window->erasePending = false;
        SendMessage(window, WM_ERASEBKGND, 0, 0);
        // The erase handler may have destroyed the window, and then the record must not be
        // touched.
        if (!IsWindow(window)) return RECT{};
    }
    // Returns the invalid area and clears it in one step.
    return window->TakeInvalid();
}

void HostBase::EndPaint(WindowHandle) {}

void HostBase::_FillBlack(HostWindow& window) {
    std::fill(window.contents.begin(), window.contents.end(), 0u);
    // Reports the whole client area as changed with no mirror, then shows the result.
    _OnContentsChanged(window, window.ClientRect(), false);
    _OnFrameShown(window);
}

bool HostBase::Present(WindowHandle handle, const FrameView& frame, const RECT* rects,
                       size_t count) {
    HostWindow* window = _Find(handle);
    if (!window) return false;
    if (!IsValidFrame(frame)) {
        KLOG_ERROR("unusable frame %dx%d, %d bpp, pitch %d", frame.width, frame.height,
                   frame.bitsPerPixel, frame.pitch);
        return false;
    }
    PixelMirror mirror;
    // When the desktop side offers a mirror, CopyFrame writes it as well. The callback reports
    // each copied rectangle with that flag.
    const bool mirrored = _ContentsMirror(*window, mirror);
    window->CopyFrame(frame, rects, count, mirrored ? &mirror : nullptr,
                      [&](const RECT& copied) { _OnContentsChanged(*window, copied, mirrored); });
    _OnFrameShown(*window);
    return true;
}

// --- Display mode ---------------------------------------------------------------------------

int HostBase::GetDesktopBitsPerPixel() {
    int bits = m_Display.GetDesktopBits();
    for (HostWindow* window : _Windows())
        if (window->fullScreenBits) bits = window->fullScreenBits;
    // A full-screen window's depth overrides the desktop's. Either way 15 is reported as 16, so a
    // 15-bit full screen answers 16.
    return bits == 15 ? 16 : bits;
}

void HostBase::SetDesktopBitsPerPixel(int bitsPerPixel) {
    // A refused depth is only logged.
    if (!m_Display.SetDesktopBits(bitsPerPixel))
        KLOG_WARN("%d bits per pixel is not a desktop depth", bitsPerPixel);
}

void HostBase::SetSupportedDepths(std::vector<int> depths) {
    m_Display.SetSupportedDepths(std::move(depths));
}

bool HostBase::TestDisplayMode(int32_t width, int32_t height, int bitsPerPixel) {
    return m_Display.IsAvailable(width, height, bitsPerPixel);
}

bool HostBase::SetFullScreen(WindowHandle handle, int bitsPerPixel) {
    HostWindow* window = _Find(handle);
    if (!window) return false;
    if (bitsPerPixel == 0) {
        // Leaving full screen when already windowed succeeds at once. Otherwise the strip is
        // hidden too, since it only exists in full screen.
        if (!window->fullScreenBits) return true;
        _ApplyFullScreen(*window, 0);
        window->fullScreenBits = 0;
        window->stripShown = false;
    } else {
        // Full screen keeps the client size as the screen size, so the mode is tested at that
        // size.
        if (!TestDisplayMode(window->clientWidth, window->clientHeight, bitsPerPixel)) {
            KLOG_WARN("full screen at %d bits per pixel is not available", bitsPerPixel);
            return false;
        }
        if (!_ApplyFullScreen(*window, bitsPerPixel)) {
            KLOG_WARN("the display refused full screen");
            return false;
        }
        window->fullScreenBits = bitsPerPixel;
    }
    // The whole client area is repainted at the next pump without an erase.
    window->Invalidate(nullptr, false);
    _OnFrameShown(*window);
    return true;
}

bool HostBase::IsFullScreen(WindowHandle handle) {
    HostWindow* window = _Find(handle);
    return window && window->fullScreenBits != 0;
}

bool HostBase::ShowCaptionStrip(WindowHandle handle, bool show) {
    HostWindow* window = _Find(handle);
    // Showing needs full screen; hiding is always accepted. A real change clears hover and press
    // so no stale highlight returns.
    if (!window || (show && !window->fullScreenBits)) return false;
    if (window->stripShown != show) {
        window->stripShown = show;
        window->stripHover = window->stripPressed = StripButton::None;
        _OnFrameShown(*window);
    }
    return true;
}

bool HostBase::IsCaptionStripShown(WindowHandle handle) {
    HostWindow* window = _Find(handle);
    return window && window->stripShown;
}

int32_t HostBase::GetCaptionStripHeight() {
    return kCaptionStripHeight;
}

// Works on copies of hover and press that TrackStripPointer updates. The frame is redrawn only
// when either changes, and a click posts the strip's command message.
void HostBase::_StripPointer(HostWindow& window, POINT client, int button, bool down) {
    StripButton hover = window.stripHover, pressed = window.stripPressed;
    const StripCommand click = TrackStripPointer(window.clientWidth, window.style, client.x,
                                                 client.y, button, down, hover, pressed);
    if (click.message) _Post(&window, click.message, click.command, 0);
    if (button == kMoveOnly) {
        POINT screen = client;
        ClientToScreen(&window, screen);
        // Moves over the strip reach the window only as WM_NCMOUSEMOVE in screen coordinates.
        _Post(&window, WM_NCMOUSEMOVE, HTCAPTION, MAKELPARAM(screen.x, screen.y));
    }
    if (hover != window.stripHover || pressed != window.stripPressed) {
        window.stripHover = hover;
        window.stripPressed = pressed;
        _OnFrameShown(window);
    }
}

// --- Input ----------------------------------------------------------------------------------

bool HostBase::GetKeyboardState(uint8_t state[256]) {
    m_Input.GetKeyboardState(state);
    return true;
}

bool HostBase::AreMouseButtonsSwapped() {
    return m_Input.AreButtonsSwapped();
}
void HostBase::SetMouseButtonsSwapped(bool swapped) {
    m_Input.SetButtonsSwapped(swapped);
}

bool HostBase::GetCursorPos(POINT& point) {
    point = m_Input.GetCursor();
    return true;
}

bool HostBase::SetCursorPos(int32_t x, int32_t y) {
    m_Input.SetCursor(POINT{x, y});
    // The stored position is in screen coordinates; the desktop pointer is moved only inside an
    // active window, in its client coordinates.
    if (m_Active) {
        POINT client{x, y};
        ScreenToClient(m_Active, client);
        _WarpCursor(*m_Active, client);
    }
    return true;
}

int HostBase::ShowCursor(bool show) {
    bool flipped = false;
    const int count = m_Input.ShowCursor(show, flipped);
    // The desktop cursor is touched only when the input state reports that visibility flipped. It
    // is shown while the counter is 0 or more.
    if (flipped) _ApplyCursorVisible(count >= 0);
    return count;
}

void HostBase::_KeyEvent(uint32_t vk, bool down, uint32_t scanCode, bool repeat) {
    // Key state is updated even when no window is active; only the message is dropped.
    const HostMessage message = m_Input.Key(vk, down, scanCode, repeat);
    if (m_Active) _Post(m_Active, message);
}

void HostBase::_MouseMoveEvent(HostWindow* window, POINT client) {
    if (!window || !IsWindow(window)) return;
    POINT screen = client;
    ClientToScreen(window, screen);
    // The cursor is stored before any early return, so GetCursorPos follows moves over the strip
    // too.
    m_Input.SetCursor(screen);
    if (window->IsOverStrip(client)) {
        _StripPointer(*window, client, kMoveOnly, false);
        return;
    }
    if (window->stripHover != StripButton::None) {
        window->stripHover = StripButton::None;
        _OnFrameShown(*window);
    }
    // Moves outside the client area update the cursor but post no WM_MOUSEMOVE.
    if (!window->ClientRect().Contains(client.x, client.y)) return;
    _Post(window, WM_MOUSEMOVE, m_Input.MouseKeyFlags(), MAKELPARAM(client.x, client.y));
}

bool HostBase::ShowNotice(WindowHandle handle, std::string_view sjisText, uint32_t milliseconds) {
    HostWindow* window = _Find(handle);
    if (!window) return false;
    window->notice = std::string(sjisText);
    // The end time wraps with the clock; PumpMessages compares it by signed difference.
    window->noticeEnd = GetClock().Now() + milliseconds;
    _OnFrameShown(*window);
    return true;
}

bool HostBase::GetClientPixels(WindowHandle handle, std::vector<uint32_t>& pixels, SIZE& size) {
    HostWindow* window = _Find(handle);
    if (!window) return false;
    // Copies the client buffer word by word, together with its current size.
    pixels.assign(window->contents.begin(), window->contents.end());
    size = window->ClientSize();
    return true;
}

void HostBase::DeviceKey(uint32_t vk, bool down) {
    _KeyEvent(vk, down);
}

// Gives the device pointer's position in the window; a pointer outside it starts from the centre,
// (400, 300) for 800x600.
POINT HostBase::_DevicePointer(HostWindow& window) {
    POINT client = m_Input.GetCursor();
    ScreenToClient(&window, client);
    // A pointer elsewhere on the desktop starts from the middle of the picture.
    if (!window.ClientRect().Contains(client.x, client.y))
        client = POINT{window.clientWidth / 2, window.clientHeight / 2};
    return client;
}

bool HostBase::GetDevicePointer(POINT& client) {
    if (!m_Active) return false;
    client = _DevicePointer(*m_Active);
    return true;
}

void HostBase::DevicePointerMove(int32_t dx, int32_t dy) {
    POINT client;
    if (!GetDevicePointer(client)) return;
    // Relative moves go through DevicePointerTo, so a step past an edge is clamped there.
    DevicePointerTo(POINT{client.x + dx, client.y + dy});
}

void HostBase::DevicePointerTo(POINT client) {
    if (!m_Active) return;
    // Clamped to the last pixel: on an 800-wide client, x stays within 0 to 799.
    client.x = std::clamp(client.x, 0, m_Active->clientWidth - 1);
    client.y = std::clamp(client.y, 0, m_Active->clientHeight - 1);
    _WarpCursor(*m_Active, client);
    // After warping, the move takes the same path as real motion, so strip handling and
    // WM_MOUSEMOVE apply.
    _MouseMoveEvent(m_Active, client);
}

void HostBase::DeviceButton(MouseButton button, bool down) {
    if (m_Active) _MouseButtonEvent(m_Active, button, down, _DevicePointer(*m_Active));
}

void HostBase::DeviceWheel(int delta) {
    if (m_Active) _MouseWheelEvent(m_Active, delta);
}

FrameFit HostBase::_Fit(const HostWindow& window) const {
    return FitFrame(window.ClientSize(), window.OutputSize(), m_ScaleMode);
}

POINT HostBase::_OutputToClient(const HostWindow& window, POINT output) const {
    return OutputToFrame(_Fit(window), window.ClientSize(), output);
}

void HostBase::_MouseButtonEvent(HostWindow* window, MouseButton button, bool down, POINT client) {
    if (!window || !IsWindow(window)) return;
    POINT screen = client;
    ClientToScreen(window, screen);
    // A press away from the stored cursor first delivers a move, so the window sees the pointer
    // arrive before the button.
    if (!(screen == m_Input.GetCursor())) _MouseMoveEvent(window, client);
    // A press outside the client area belongs to another window.
    const bool outside = !window->ClientRect().Contains(client.x, client.y) || window->minimized;
    // Only presses are dropped outside the client area or on a minimised window. Releases still
    // pass, so a held button is not left down.
    if (down && outside) return;
    m_Input.SetButtonKey(button, down);
    if (window->IsOverStrip(client)) {
        _StripPointer(*window, client, int(button), down);
        return;
    }
    // Releasing away from the strip cancels its pending press without a click.
    if (!down && window->stripPressed != StripButton::None) {
        // Released away from the strip: its button is not clicked.
        window->stripPressed = StripButton::None;
        _OnFrameShown(*window);
    }
    _Post(window, m_Input.Button(button, down, client));
}

void HostBase::_MouseWheelEvent(HostWindow* window, int delta) {
    // A zero delta posts nothing.
    if (!window || !IsWindow(window) || delta == 0) return;
    const POINT cursor = m_Input.GetCursor();
    // wParam packs the mouse key flags low and the delta high. lParam carries the stored cursor,
    // which is in screen coordinates.
    _Post(window, WM_MOUSEWHEEL, MAKEWPARAM(int(m_Input.MouseKeyFlags()), delta),
          MAKELPARAM(cursor.x, cursor.y));
}

void HostBase::_ActivateEvent(HostWindow* window, bool active) {
    if (!window || !IsWindow(window)) return;
    _SetActive(window, active);
}

void HostBase::_PassEndRequest() {
    // The request is passed on once. It waits while no window exists, then posts WM_CLOSE with
    // kCloseWithoutAsking to the first window.
    if (m_EndPassed || !IsEndRequested()) return;
    // Kept until there is a window to close (a signal during start-up).
    auto windows = _Windows();
    if (windows.empty()) return;
    KLOG_INFO("the system asks the program to end; closing the window");
    _Post(windows.front(), WM_CLOSE, kCloseWithoutAsking, 0);
    m_EndPassed = true;
}

void HostBase::_CloseEvent(HostWindow* window) {
    if (window && IsWindow(window)) _Post(window, WM_CLOSE, 0, 0);
}

// --- IME -----------------------------------------------------------------------------------

bool HostBase::IsImeOpen(WindowHandle handle) {
    // One text-input state serves every window; the handle is only checked for being alive.
    return _Find(handle) && m_TextInput.IsOpen();
}

bool HostBase::SetImeOpen(WindowHandle handle, bool open) {
    HostWindow* window = _Find(handle);
    if (!window) return false;
    // Closing ends any composition first. The desktop side is told only when SetOpen reports a
    // change.
    if (!open) _EndComposition();
    if (m_TextInput.SetOpen(open)) _ApplyImeOpen(*window, open);
    return true;
}

void HostBase::CancelComposition(WindowHandle handle) {
    HostWindow* window = _Find(handle);
    if (!window) return;
    _EndComposition();
    // Reopening makes the system drop what it was composing too.
    if (m_TextInput.IsOpen()) {
        _ApplyImeOpen(*window, false);
        _ApplyImeOpen(*window, true);
    }
}

void HostBase::SetCompositionWindow(WindowHandle handle, const POINT* position) {
    if (HostWindow* window = _Find(handle)) _ApplyCompositionWindow(*window, position);
}

void HostBase::SetCandidateWindow(WindowHandle handle, const RECT* caret) {
    HostWindow* window = _Find(handle);
    if (!window) return;
    // Without a caret rectangle an empty one is kept.
    m_CandidateArea = caret ? *caret : RECT{};
    _ApplyCandidateWindow(*window, caret);
}

std::string HostBase::GetCompositionString(WindowHandle handle, uint32_t which) {
    if (!_Find(handle)) return {};
    // Outside a dispatch the live state answers. During one, the dispatched snapshot answers, and
    // other selectors return empty.
    if (!m_DispatchedIme) return m_TextInput.GetString(which);
    if (which == GCS_COMPSTR) return m_DispatchedIme->composition;
    if (which == GCS_RESULTSTR) return m_DispatchedIme->result;
    return {};
}

int32_t HostBase::GetCompositionCursor(WindowHandle handle) {
    if (!_Find(handle)) return 0;
    return m_DispatchedIme ? m_DispatchedIme->caret : m_TextInput.GetCaret();
}

void HostBase::_CompositionEvent(std::string sjisText, int32_t cursorBytes) {
    // Composition events are dropped when no window is active; otherwise the messages Compose
    // returns go to the active window.
    if (m_Active) _PostToActive(m_TextInput.Compose(std::move(sjisText), cursorBytes));
}

void HostBase::_ResultEvent(std::string sjisText) {
    if (m_Active) _PostToActive(m_TextInput.Confirm(std::move(sjisText)));
}

// --- Message box ----------------------------------------------------------------------------

int HostBase::MessageBox(WindowHandle owner, std::string_view sjisText,
                         std::string_view sjisCaption, uint32_t type) {
    // A dead owner reaches _ShowMessageBox as null. Each answer is logged with the text converted
    // to UTF-8.
    const int answer = _ShowMessageBox(_Find(owner), sjisText, sjisCaption, type);
    KLOG_INFO("%d: %s", answer, SjisToUtf8(sjisText).c_str());
    return answer;
}

}  // namespace platform
