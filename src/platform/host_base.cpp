#include "platform/host_base.h"

#include <algorithm>

#include "platform/frame_convert.h"
#include "platform/log.h"
#include "platform/virtual_keys.h"

namespace platform {
namespace {

constexpr uint32_t kButtonDown[3] = {WM_LBUTTONDOWN, WM_RBUTTONDOWN, WM_MBUTTONDOWN};
constexpr uint32_t kButtonUp[3] = {WM_LBUTTONUP, WM_RBUTTONUP, WM_MBUTTONUP};
constexpr uint32_t kButtonFlag[3] = {MK_LBUTTON, MK_RBUTTON, MK_MBUTTON};
constexpr uint32_t kButtonKey[3] = {VK_LBUTTON, VK_RBUTTON, VK_MBUTTON};
constexpr int kMoveOnly = -1;  // _StripMouse: the cursor moved, no button changed

// The generic key a left/right key also sets.
uint32_t GenericKey(uint32_t vk) {
    switch (vk) {
        case VK_LSHIFT:
        case VK_RSHIFT:
            return VK_SHIFT;
        case VK_LCONTROL:
        case VK_RCONTROL:
            return VK_CONTROL;
        case VK_LMENU:
        case VK_RMENU:
            return VK_MENU;
        default:
            return vk;
    }
}

// The left/right pair of a generic key, or 0.
std::pair<uint32_t, uint32_t> SidedKeys(uint32_t generic) {
    switch (generic) {
        case VK_SHIFT:
            return {VK_LSHIFT, VK_RSHIFT};
        case VK_CONTROL:
            return {VK_LCONTROL, VK_RCONTROL};
        case VK_MENU:
            return {VK_LMENU, VK_RMENU};
        default:
            return {0, 0};
    }
}

RECT ClipTo(const RECT& rect, const RECT& bounds) {
    RECT out;
    IntersectRect(out, rect, bounds);
    return out;
}

}  // namespace

HostBase::HostBase() = default;
HostBase::~HostBase() = default;

HostWindow* HostBase::_Find(WindowHandle window) {
    if (!window) return nullptr;
    std::lock_guard lock(m_Mutex);
    for (const auto& record : m_Windows)
        if (record.get() == window) return record.get();
    return nullptr;
}

void HostBase::_ReleaseWindows() {
    std::lock_guard lock(m_Mutex);
    m_Queue.clear();
    m_Windows.clear();
    m_Active = nullptr;
}

std::vector<HostWindow*> HostBase::_Windows() {
    std::lock_guard lock(m_Mutex);
    std::vector<HostWindow*> list;
    for (const auto& record : m_Windows) list.push_back(record.get());
    return list;
}

// --- Window -------------------------------------------------------------------------------

WindowHandle HostBase::CreateWindow(const WindowDesc& desc) {
    if (desc.clientWidth <= 0 || desc.clientHeight <= 0) {
        KLOG_ERROR("bad client size %dx%d", desc.clientWidth, desc.clientHeight);
        return nullptr;
    }
    std::unique_ptr<HostWindow> record = _NewWindow();
    record->procedure = desc.procedure;
    record->userData = desc.userData;
    record->title = desc.title;
    record->iconPng = desc.iconPng;
    record->style = desc.style & ~WS_VISIBLE;
    record->clientWidth = desc.clientWidth;
    record->clientHeight = desc.clientHeight;
    record->contents.assign(size_t(desc.clientWidth) * size_t(desc.clientHeight), 0);
    const RECT outer = AdjustWindowRect(record->ClientRect(), desc.style);
    if (desc.center) {
        const SIZE screen = GetScreenSize();
        record->x = (screen.cx - outer.Width()) / 2;
        record->y = (screen.cy - outer.Height()) / 2;
    } else {
        record->x = desc.x;
        record->y = desc.y;
    }
    if (!_OnCreated(*record)) {
        KLOG_ERROR("the window could not be created");
        return nullptr;
    }
    HostWindow* window = record.get();
    {
        std::lock_guard lock(m_Mutex);
        m_Windows.push_back(std::move(record));
    }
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
    SendMessage(window, WM_DESTROY, 0, 0);
    if (m_Active == window) m_Active = nullptr;
    std::unique_ptr<HostWindow> doomed;
    {
        std::lock_guard lock(m_Mutex);
        std::erase_if(m_Queue, [window](const QueuedMessage& m) { return m.window == window; });
        auto it = std::find_if(m_Windows.begin(), m_Windows.end(),
                               [window](const auto& record) { return record.get() == window; });
        if (it == m_Windows.end()) return;  // destroyed again from inside WM_DESTROY
        doomed = std::move(*it);
        m_Windows.erase(it);
    }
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
        case ShowCommand::Show:
            if (!window->visible) {
                window->visible = true;
                window->style |= WS_VISIBLE;
                InvalidateRect(window, nullptr, true);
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
            if (!window->minimized) {
                window->minimized = true;
                _ApplyShow(*window, command);
                _SetActive(window, false);
                _Post(window, WM_SIZE, SIZE_MINIMIZED, 0);
            }
            break;
        case ShowCommand::Restore:
        case ShowCommand::ShowMaximized:
            window->visible = true;
            window->style |= WS_VISIBLE;
            _ApplyShow(*window, command);
            if (window->minimized) {
                window->minimized = false;
                _Post(window, WM_SIZE, SIZE_RESTORED,
                      MAKELPARAM(window->clientWidth, window->clientHeight));
                InvalidateRect(window, nullptr, true);
            }
            _SetActive(window, true);
            break;
    }
    return true;
}

bool HostBase::BringToTop(WindowHandle handle) {
    HostWindow* window = _Find(handle);
    if (!window) return false;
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

void HostBase::_SetActive(HostWindow* window, bool active) {
    if (active) {
        if (m_Active == window) return;
        if (m_Active) _SetActive(m_Active, false);
        m_Active = window;
        _Post(window, WM_ACTIVATEAPP, 1, 0);
        _Post(window, WM_ACTIVATE, WA_ACTIVE, 0);
        return;
    }
    if (m_Active != window) return;
    // Keys held while the focus leaves would otherwise stay down for ever.
    _ClearInputState();
    _EndComposition();
    m_Active = nullptr;
    _Post(window, WM_ACTIVATE, WA_INACTIVE, 0);
    _Post(window, WM_ACTIVATEAPP, 0, 0);
}

void HostBase::_ClearInputState() {
    for (uint8_t& key : m_Keys) key &= kKeyToggled;
    for (bool& held : m_ButtonHeld) held = false;
}

// --- Geometry -----------------------------------------------------------------------------

SIZE HostBase::GetScreenSize() {
    // In full screen the display runs at the window's size.
    for (HostWindow* window : _Windows())
        if (window->fullScreenBits) return SIZE{window->clientWidth, window->clientHeight};
    return _DesktopSize();
}

void HostBase::SetScreenSize(SIZE size) {
    m_ScreenSize = size;
}

SIZE HostBase::GetClientSize(WindowHandle handle) {
    HostWindow* window = _Find(handle);
    return window ? SIZE{window->clientWidth, window->clientHeight} : SIZE{};
}

bool HostBase::SetClientSize(WindowHandle handle, int32_t width, int32_t height) {
    HostWindow* window = _Find(handle);
    if (!window || width <= 0 || height <= 0) return false;
    if (width != window->clientWidth || height != window->clientHeight) {
        window->clientWidth = width;
        window->clientHeight = height;
        window->contents.assign(size_t(width) * size_t(height), 0);
        window->invalid = RECT{};
        InvalidateRect(window, nullptr, true);
    }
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
    if ((style & WS_CAPTION) == WS_CAPTION) outer.top -= kCaptionStripHeight;
    return outer;
}

// --- Messages -----------------------------------------------------------------------------

void HostBase::_Post(HostWindow* window, uint32_t message, WPARAM wParam, LPARAM lParam) {
    std::lock_guard lock(m_Mutex);
    m_Queue.push_back(QueuedMessage{window, message, wParam, lParam});
}

bool HostBase::PostMessage(WindowHandle handle, uint32_t message, WPARAM wParam, LPARAM lParam) {
    std::lock_guard lock(m_Mutex);
    for (const auto& record : m_Windows) {
        if (record.get() == handle) {
            m_Queue.push_back(QueuedMessage{record.get(), message, wParam, lParam});
            return true;
        }
    }
    return false;
}

LRESULT HostBase::SendMessage(WindowHandle handle, uint32_t message, WPARAM wParam, LPARAM lParam) {
    HostWindow* window = _Find(handle);
    if (!window) return 0;
    if (window->procedure) return window->procedure(window, message, wParam, lParam);
    return DefWindowProc(window, message, wParam, lParam);
}

void HostBase::PumpMessages() {
    _PollEvents();
    for (;;) {
        QueuedMessage next;
        {
            std::lock_guard lock(m_Mutex);
            if (m_Queue.empty()) break;
            next = m_Queue.front();
            m_Queue.pop_front();
        }
        m_DispatchedIme = next.ime;
        SendMessage(next.window, next.message, next.wParam, next.lParam);
        m_DispatchedIme.reset();
    }
    // Painting comes after everything else, as the window system orders it.
    for (HostWindow* window : _Windows()) {
        if (!IsWindow(window) || !window->visible || window->minimized || window->invalid.IsEmpty())
            continue;
        SendMessage(window, WM_PAINT, 0, 0);
        // A procedure that neither painted nor passed the message on must not be asked again
        // every frame.
        if (IsWindow(window)) window->invalid = RECT{};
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
            BeginPaint(window);
            EndPaint(window);
            return 0;
        default:
            return 0;
    }
}

void HostBase::PostQuitMessage(int) {
    std::lock_guard lock(m_Mutex);
    m_QuitPosted = true;
}

bool HostBase::IsQuitPosted() {
    std::lock_guard lock(m_Mutex);
    return m_QuitPosted;
}

// --- Painting and presentation --------------------------------------------------------------

bool HostBase::InvalidateRect(WindowHandle handle, const RECT* rect, bool erase) {
    HostWindow* window = _Find(handle);
    if (!window) return false;
    const RECT area = ClipTo(rect ? *rect : window->ClientRect(), window->ClientRect());
    window->invalid = UnionRect(window->invalid, area);
    window->erasePending = window->erasePending || erase;
    return true;
}

RECT HostBase::BeginPaint(WindowHandle handle) {
    HostWindow* window = _Find(handle);
    if (!window) return RECT{};
    if (window->erasePending) {
        window->erasePending = false;
        SendMessage(window, WM_ERASEBKGND, 0, 0);
        if (!IsWindow(window)) return RECT{};
    }
    const RECT area = window->invalid;
    window->invalid = RECT{};
    return area;
}

void HostBase::EndPaint(WindowHandle) {}

void HostBase::_FillBlack(HostWindow& window) {
    std::fill(window.contents.begin(), window.contents.end(), 0u);
    _OnContentsChanged(window, window.ClientRect());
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
    RECT bounds;
    IntersectRect(bounds, RECT{0, 0, frame.width, frame.height}, window->ClientRect());
    auto copy = [&](const RECT& rect) {
        const RECT clipped = ClipTo(rect, bounds);
        if (clipped.IsEmpty()) return;
        ConvertFrameRect(frame, clipped, window->contents.data(), window->clientWidth);
        _OnContentsChanged(*window, clipped);
    };
    if (!rects || count == 0) {
        copy(bounds);
    } else {
        for (size_t i = 0; i < count; ++i) copy(rects[i]);
    }
    _OnFrameShown(*window);
    return true;
}

// --- Display mode ---------------------------------------------------------------------------

int HostBase::GetDesktopBitsPerPixel() {
    int bits = m_DesktopBits;
    for (HostWindow* window : _Windows())
        if (window->fullScreenBits) bits = window->fullScreenBits;
    return bits == 15 ? 16 : bits;
}

void HostBase::SetDesktopBitsPerPixel(int bitsPerPixel) {
    if (bitsPerPixel != 15 && bitsPerPixel != 16 && bitsPerPixel != 24 && bitsPerPixel != 32) {
        KLOG_WARN("%d bits per pixel is not a desktop depth", bitsPerPixel);
        return;
    }
    m_DesktopBits = bitsPerPixel;
}

void HostBase::SetSupportedDepths(std::vector<int> depths) {
    m_SupportedDepths = std::move(depths);
}

bool HostBase::TestDisplayMode(int32_t width, int32_t height, int bitsPerPixel) {
    if (bitsPerPixel == 0) return true;
    if (bitsPerPixel == 15) bitsPerPixel = 16;
    if (width <= 0 || height <= 0) return false;
    return std::find(m_SupportedDepths.begin(), m_SupportedDepths.end(), bitsPerPixel) !=
           m_SupportedDepths.end();
}

bool HostBase::SetFullScreen(WindowHandle handle, int bitsPerPixel) {
    HostWindow* window = _Find(handle);
    if (!window) return false;
    if (bitsPerPixel == 0) {
        if (!window->fullScreenBits) return true;
        _ApplyFullScreen(*window, 0);
        window->fullScreenBits = 0;
        window->stripShown = false;
    } else {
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
    InvalidateRect(window, nullptr, false);
    _OnFrameShown(*window);
    return true;
}

bool HostBase::IsFullScreen(WindowHandle handle) {
    HostWindow* window = _Find(handle);
    return window && window->fullScreenBits != 0;
}

bool HostBase::ShowCaptionStrip(WindowHandle handle, bool show) {
    HostWindow* window = _Find(handle);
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

// --- Input ----------------------------------------------------------------------------------

bool HostBase::GetKeyboardState(uint8_t state[256]) {
    std::copy(std::begin(m_Keys), std::end(m_Keys), state);
    return true;
}

bool HostBase::AreMouseButtonsSwapped() {
    return m_ButtonsSwapped;
}
void HostBase::SetMouseButtonsSwapped(bool swapped) {
    m_ButtonsSwapped = swapped;
}

bool HostBase::GetCursorPos(POINT& point) {
    point = m_Cursor;
    return true;
}

bool HostBase::SetCursorPos(int32_t x, int32_t y) {
    m_Cursor = POINT{x, y};
    if (m_Active) {
        POINT client = m_Cursor;
        ScreenToClient(m_Active, client);
        _WarpCursor(*m_Active, client);
    }
    return true;
}

int HostBase::ShowCursor(bool show) {
    const bool wasVisible = m_CursorCount >= 0;
    m_CursorCount += show ? 1 : -1;
    const bool visible = m_CursorCount >= 0;
    if (visible != wasVisible) _ApplyCursorVisible(visible);
    return m_CursorCount;
}

WPARAM HostBase::_MouseKeyFlags() const {
    WPARAM flags = 0;
    for (int b = 0; b < 3; ++b)
        if (m_ButtonHeld[b]) flags |= kButtonFlag[b];
    if (m_Keys[VK_SHIFT] & kKeyDown) flags |= MK_SHIFT;
    if (m_Keys[VK_CONTROL] & kKeyDown) flags |= MK_CONTROL;
    return flags;
}

void HostBase::_SetKeyBit(uint32_t key, bool down) {
    if (down && !(m_Keys[key] & kKeyDown)) m_Keys[key] ^= kKeyToggled;
    m_Keys[key] = uint8_t(down ? (m_Keys[key] | kKeyDown) : (m_Keys[key] & ~kKeyDown));
}

void HostBase::_KeyEvent(uint32_t vk, bool down, uint32_t scanCode, bool repeat) {
    if (vk == 0 || vk > 0xFE) return;
    const uint32_t generic = GenericKey(vk);
    const bool wasDown = (m_Keys[generic] & kKeyDown) != 0;
    const auto [left, right] = SidedKeys(generic);
    // A generic key (from a script) stands for its left one; the generic key stays down
    // while either side is.
    _SetKeyBit(generic == vk && left ? left : vk, down);
    if (left) _SetKeyBit(generic, ((m_Keys[left] | m_Keys[right]) & kKeyDown) != 0);
    if (!m_Active) return;
    const bool alt = (m_Keys[VK_MENU] & kKeyDown) != 0 || generic == VK_MENU;
    const bool system = alt || generic == VK_F10;
    const uint32_t message =
        down ? (system ? WM_SYSKEYDOWN : WM_KEYDOWN) : (system ? WM_SYSKEYUP : WM_KEYUP);
    _Post(m_Active, message, generic,
          KeyLParam(scanCode, down ? (wasDown || repeat) : true, !down, alt));
}

bool HostBase::_IsOverStrip(const HostWindow& window, POINT client) const {
    return window.stripShown && client.y >= 0 && client.y < kCaptionStripHeight && client.x >= 0 &&
           client.x < window.clientWidth;
}

void HostBase::_StripMouse(HostWindow& window, POINT client, int button, bool down) {
    const StripButton hit =
        HitTestCaptionStrip(window.clientWidth, window.style, client.x, client.y);
    StripButton hover = hit, pressed = window.stripPressed;
    if (button == kLeft && down) pressed = hit;
    if (button == kLeft && !down) {
        if (pressed != StripButton::None && pressed == hit) {
            switch (hit) {
                case StripButton::Minimize:
                    _Post(&window, WM_SYSCOMMAND, SC_MINIMIZE, 0);
                    break;
                case StripButton::Restore:
                    _Post(&window, WM_SYSCOMMAND, SC_RESTORE, 0);
                    break;
                case StripButton::Close:
                    _Post(&window, WM_CLOSE, 0, 0);
                    break;
                case StripButton::None:
                    break;
            }
        }
        pressed = StripButton::None;
    }
    if (button == kMoveOnly) {
        POINT screen = client;
        ClientToScreen(&window, screen);
        _Post(&window, WM_NCMOUSEMOVE, HTCAPTION, MAKELPARAM(screen.x, screen.y));
    }
    if (hover != window.stripHover || pressed != window.stripPressed) {
        window.stripHover = hover;
        window.stripPressed = pressed;
        _OnFrameShown(window);
    }
}

void HostBase::_MouseMoveEvent(HostWindow* window, POINT client) {
    if (!window || !IsWindow(window)) return;
    POINT screen = client;
    ClientToScreen(window, screen);
    m_Cursor = screen;
    if (_IsOverStrip(*window, client)) {
        _StripMouse(*window, client, kMoveOnly, false);
        return;
    }
    if (window->stripHover != StripButton::None) {
        window->stripHover = StripButton::None;
        _OnFrameShown(*window);
    }
    if (!window->ClientRect().Contains(client.x, client.y)) return;
    _Post(window, WM_MOUSEMOVE, _MouseKeyFlags(), MAKELPARAM(client.x, client.y));
}

void HostBase::_MouseButtonEvent(HostWindow* window, MouseButton button, bool down, POINT client) {
    if (!window || !IsWindow(window)) return;
    POINT screen = client;
    ClientToScreen(window, screen);
    if (!(screen == m_Cursor)) _MouseMoveEvent(window, client);
    // A press outside the client area belongs to another window.
    const bool outside = !window->ClientRect().Contains(client.x, client.y) || window->minimized;
    if (down && outside) return;
    const int physical = (m_ButtonsSwapped && button != kMiddle) ? 1 - button : button;
    if (down)
        m_Keys[kButtonKey[physical]] |= kKeyDown;
    else
        m_Keys[kButtonKey[physical]] &= ~kKeyDown;
    if (_IsOverStrip(*window, client)) {
        _StripMouse(*window, client, button, down);
        return;
    }
    if (!down && window->stripPressed != StripButton::None) {
        // Released away from the strip: its button is not clicked.
        window->stripPressed = StripButton::None;
        _OnFrameShown(*window);
    }
    m_ButtonHeld[button] = down;
    _Post(window, down ? kButtonDown[button] : kButtonUp[button], _MouseKeyFlags(),
          MAKELPARAM(client.x, client.y));
}

void HostBase::_MouseWheelEvent(HostWindow* window, int delta) {
    if (!window || !IsWindow(window) || delta == 0) return;
    _Post(window, WM_MOUSEWHEEL, MAKEWPARAM(int(_MouseKeyFlags()), delta),
          MAKELPARAM(m_Cursor.x, m_Cursor.y));
}

void HostBase::_ActivateEvent(HostWindow* window, bool active) {
    if (!window || !IsWindow(window)) return;
    _SetActive(window, active);
}

void HostBase::_CloseEvent(HostWindow* window) {
    if (window && IsWindow(window)) _Post(window, WM_CLOSE, 0, 0);
}

// --- IME -----------------------------------------------------------------------------------

bool HostBase::IsImeOpen(WindowHandle handle) {
    return _Find(handle) && m_ImeOpen;
}

bool HostBase::SetImeOpen(WindowHandle handle, bool open) {
    HostWindow* window = _Find(handle);
    if (!window) return false;
    if (!open) _EndComposition();
    if (open != m_ImeOpen) {
        m_ImeOpen = open;
        _ApplyImeOpen(*window, open);
    }
    return true;
}

void HostBase::CancelComposition(WindowHandle handle) {
    HostWindow* window = _Find(handle);
    if (!window) return;
    _EndComposition();
    // Reopening makes the system drop what it was composing too.
    if (m_ImeOpen) {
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
    m_CandidateArea = caret ? *caret : RECT{};
    _ApplyCandidateWindow(*window, caret);
}

std::string HostBase::GetCompositionString(WindowHandle handle, uint32_t which) {
    if (!_Find(handle)) return {};
    const std::string& composition = m_DispatchedIme ? m_DispatchedIme->composition : m_Composition;
    const std::string& result = m_DispatchedIme ? m_DispatchedIme->result : m_Result;
    if (which == GCS_COMPSTR) return composition;
    if (which == GCS_RESULTSTR) return result;
    return {};
}

int32_t HostBase::GetCompositionCursor(WindowHandle handle) {
    if (!_Find(handle)) return 0;
    return m_DispatchedIme ? m_DispatchedIme->cursor : m_CompositionCursor;
}

void HostBase::_PostIme(uint32_t message, LPARAM lParam) {
    if (!m_Active) return;
    auto state = std::make_shared<ImeText>(ImeText{m_Composition, m_CompositionCursor, m_Result});
    std::lock_guard lock(m_Mutex);
    m_Queue.push_back(QueuedMessage{m_Active, message, 0, lParam, std::move(state)});
}

void HostBase::_EndComposition() {
    if (!m_Composing) return;
    m_Composing = false;
    m_Composition.clear();
    m_CompositionCursor = 0;
    m_Result.clear();
    _PostIme(WM_IME_ENDCOMPOSITION, 0);
}

void HostBase::_CompositionEvent(std::string sjisText, int32_t cursorBytes) {
    if (!m_Active || !m_ImeOpen) return;
    if (sjisText.empty()) {
        _EndComposition();
        return;
    }
    if (!m_Composing) {
        m_Composing = true;
        _PostIme(WM_IME_STARTCOMPOSITION, 0);
    }
    m_CompositionCursor = std::clamp<int32_t>(cursorBytes, 0, int32_t(sjisText.size()));
    m_Composition = std::move(sjisText);
    _PostIme(WM_IME_COMPOSITION, GCS_COMPSTR | GCS_CURSORPOS);
}

void HostBase::_ResultEvent(std::string sjisText) {
    if (!m_Active || !m_ImeOpen || sjisText.empty()) return;
    if (!m_Composing) _PostIme(WM_IME_STARTCOMPOSITION, 0);
    m_Composing = false;
    m_Composition.clear();
    m_CompositionCursor = 0;
    m_Result = std::move(sjisText);
    _PostIme(WM_IME_COMPOSITION, GCS_RESULTSTR);
    _PostIme(WM_IME_ENDCOMPOSITION, 0);
}

// --- Message box ----------------------------------------------------------------------------

int HostBase::MessageBox(WindowHandle owner, std::string_view sjisText,
                         std::string_view sjisCaption, uint32_t type) {
    const int answer = _ShowMessageBox(_Find(owner), sjisText, sjisCaption, type);
    LogSjis(LogLevel::Info, "Host::MessageBox() " + std::to_string(answer) + ": ", sjisText);
    return answer;
}

}  // namespace platform
