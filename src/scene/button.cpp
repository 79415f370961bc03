/*
 * Runs a menu button on top of a cell sprite. The position plus the offsets give the sprite's
 * destination, alpha times factor gives its opacity, and each state picks one cell. HandleMouse
 * records the cursor, hit-tests it and moves between normal, hover and pressed through _ChangeTo,
 * which starts the change and then tells the listener. Every change runs per-state Begin, Step and
 * Finish hooks, chosen from member-pointer tables indexed by state. m_Changing and m_ChangingState
 * mark a change in progress, which Update steps each frame until its Step hook returns true.
 */
#include "scene/button.h"

#include "app/app_base.h"
#include "app/app_manager.h"
#include "app/window.h"
#include "graphics/pixel_format.h"
#include "platform/host.h"
#include "platform/log.h"

namespace {

// Alpha and alpha factor: below 0 is 0, above 254 is fully opaque.
int ClampAlpha(int alpha) {
    // Values 255 and up become 256, so full alpha times full factor gives 256 * 256 / 256 = 256.
    return alpha < 0 ? 0 : alpha > 254 ? 256 : alpha;
}

// The cursor in the calling thread's window's client coordinates; in full screen (or
// without a window) screen and client coordinates coincide.
POINT GetClientCursor() {
    platform::Host& host = platform::GetHost();
    POINT cursor;
    host.GetCursorPos(cursor);
    CAppManager& manager = CAppManager::GetInstance();
    CAppBase* app = manager.GetWindowOwner();
    CWindow* window = app ? app->GetWindow() : nullptr;
    const WindowHandle handle = manager.GetHWnd();
    // Converted only when a window handle exists and the window is not full screen.
    if (handle && !(window && window->IsFullScreen())) host.ScreenToClient(handle, cursor);
    return cursor;
}

// Maps a destination offset to a source offset, stretching (srcSize - 1) / (dstSize - 1)
// in 16.16 fixed point.
int32_t ScaleOffset(int32_t offset, int32_t srcSize, int32_t dstSize) {
    // Equal sizes map one to one, skipping the fixed-point rounding.
    if (srcSize == dstSize) return offset;
    // A destination of 0 or 1 pixels maps to 0, which also avoids dividing by zero.
    if (dstSize <= 1) return 0;
    // Source 200, destination 100: factor = (199 << 16) / 99 = 131734, and offset 99 gives (99 *
    // 131734) >> 16 = 199, the last source pixel.
    const int64_t factor = (int64_t(srcSize - 1) << 16) / (dstSize - 1);
    return int32_t((int64_t(offset) * factor) >> 16);
}

}  // namespace

void CButton::Update() {
    // Only a positive count runs down; the -1 set by SetBusy(0) stays until ClearBusy.
    if (m_Busy > 0) --m_Busy;
    // Stepped before the sprite's Update, so a finished change shows its look in this frame.
    StepState();
    m_Sprite.Update();
}

void CButton::Draw(CSurface* target, int32_t left, int32_t top, int32_t right, int32_t bottom) {
    m_Sprite.Draw(target, left, top, right, bottom);
}

void CButton::_SetPos(int32_t x, int32_t y) {
    m_X = x;
    m_Y = y;
    m_Sprite.SetDestRect(x + m_Offsets.left, y + m_Offsets.top, x + m_Offsets.right,
                         y + m_Offsets.bottom);
}

void CButton::SetAlpha(int alpha) {
    m_Alpha = ClampAlpha(alpha);
    // Alpha 200 with factor 128 gives the sprite 200 * 128 / 256 = 100.
    m_Sprite.SetAlpha(m_Alpha * m_AlphaFactor / 256);
}

void CButton::SetAlphaFactor(int factor) {
    m_AlphaFactor = ClampAlpha(factor);
    SetAlpha(m_Alpha);
}

void CButton::SetRect(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    m_Offsets = RECT{left, top, right, bottom};
    SetPos(m_X, m_Y);
}

void CButton::SetRectFromSize(int32_t left, int32_t top) {
    const SIZE size = m_Sprite.GetSize();
    SetRect(left, top, left + size.cx, top + size.cy);
}

bool CButton::AttachImage(ISurface* surface, int columns, int rows) {
    // Reset first, so nothing from an earlier image or listener carries over.
    Reset();
    const bool shown = m_Sprite.Attach(surface);
    // The grid is set even when no image was shown.
    m_Sprite.SetCells(columns, rows);
    return _ApplyDefaults(shown);
}

bool CButton::LoadImage(const std::string& fileName, int columns, int rows, int bpp, bool flag) {
    Reset();
    const bool shown = m_Sprite.Load(fileName, bpp, flag);  // a failure is logged by the loader
    m_Sprite.SetCells(columns, rows);
    return _ApplyDefaults(shown);
}

bool CButton::_ApplyDefaults(bool shown) {
    SetPos(0, 0);
    // After Reset the factor is 0, so this call gives the sprite 0 opacity; SetAlphaFactor(256)
    // below raises it to 256.
    SetAlpha(256);
    // Needs SetCells above, so the size is one cell's size.
    SetRectFromSize(0, 0);
    SetAlphaFactor(256);
    m_Listener = nullptr;
    // An image is a vertical strip of the five looks.
    for (int state = 0; state < kStateCount; ++state) m_Cells[state] = Cell{0, state};
    // Shows the normal cell at once, with no Begin or Step hook.
    SetStateNow(kNormal);
    return shown;
}

void CButton::Reset() {
    m_Sprite.ResetCells();
    m_Listener = nullptr;
    m_X = m_Y = 0;
    m_Offsets = RECT{};
    m_Alpha = m_AlphaFactor = 0;
    m_State = m_ChangingState = kNormal;
    m_Changing = false;
    m_Busy = 0;
    m_LastX = m_LastY = 0;
    m_PixelHitTest = false;
    m_Cells = {};
}

void CButton::SetStateCell(int state, int column, int row) {
    if (!_CheckState(state, __PRETTY_FUNCTION__)) return;
    m_Cells[state] = Cell{column, row};
}

void CButton::GetStateCell(int state, int& column, int& row) const {
    // Out-of-range states read as (0, 0) without a log line, unlike the setter.
    const bool valid = state >= 0 && state < kStateCount;
    column = valid ? m_Cells[state].column : 0;
    row = valid ? m_Cells[state].row : 0;
}

bool CButton::_CheckState(int state, const char* caller) {
    if (state >= 0 && state < kStateCount) return true;
    // Checked first so the message is not built when warnings are off.
    if (platform::IsLogged(platform::LogLevel::Warning))
        platform::LogDiagnostic(platform::LogLevel::Warning, caller, "bad button state %d", state);
    return false;
}

bool CButton::_TakeCursor(int32_t x, int32_t y) {
    m_LastX = x;
    m_LastY = y;
    // The position is recorded even while disabled or busy.
    return m_State != kDisabled && m_Busy == 0;
}

void CButton::_HandleMouse(int32_t x, int32_t y, bool down) {
    if (!_TakeCursor(x, y)) return;
    // Over the button, a press moves to pressed and a hover without a press moves normal to hover.
    // Leaving the button moves hover back to normal. A pressed state is never left by the mouse,
    // so the scene must change it.
    if (HitTest(x, y)) {
        if (down && !IsPressedState()) {
            _ChangeTo(kPressed);
        } else if (!down && m_State == kNormal) {
            _ChangeTo(kHover);
        }
    } else if (m_State == kHover) {
        _ChangeTo(kNormal);
    }
}

void CButton::_ChangeTo(int state) {
    const int previous = m_State;
    // Read before SetState changes m_State, so Notify sees the real transition.
    SetState(state);
    Notify(state, previous);
}

void CButton::SetStateNow(int state) {
    if (!_CheckState(state, __PRETTY_FUNCTION__)) return;
    // Finishes any running change, so that change's Finish hook runs before the new state is set.
    FinishChange();
    m_State = state;
    m_ChangingState = state;
    m_Changing = true;
    // m_Changing is set just before this call, so the new state's Finish hook runs now, with no
    // Begin or Step.
    FinishChange();
}

void CButton::SetStateNotify(int state) {
    if (!_CheckState(state, __PRETTY_FUNCTION__)) return;
    const int previous = m_State;
    SetStateNow(state);
    Notify(state, previous);
}

void CButton::SetState(int state) {
    if (!_CheckState(state, __PRETTY_FUNCTION__)) return;
    const int previous = m_State;
    // The old change finishes before the new Begin hook runs; m_State still holds the previous
    // state during Begin.
    FinishChange();
    static constexpr void (CButton::*kBegin[kStateCount])(int) = {
        &CButton::BeginState0, &CButton::BeginState1, &CButton::BeginState2, &CButton::BeginState3,
        &CButton::BeginState4};
    (this->*kBegin[state])(previous);
    m_ChangingState = state;
    m_Changing = true;
    m_State = state;
    // Stepped at once, so with the default hooks, which return true, the change finishes inside
    // SetState.
    StepState();
}

void CButton::StepState() {
    if (!m_Changing) return;
    static constexpr bool (CButton::*kStep[kStateCount])() = {
        &CButton::StepState0, &CButton::StepState1, &CButton::StepState2, &CButton::StepState3,
        &CButton::StepState4};
    // The index stays in 0..4 because every setter checks the state first.
    if ((this->*kStep[m_ChangingState])()) FinishChange();
}

void CButton::FinishChange() {
    if (!m_Changing) return;
    // Cleared before the hook, so a hook that starts another change keeps it running.
    m_Changing = false;
    static constexpr void (CButton::*kFinish[kStateCount])() = {
        &CButton::FinishState0, &CButton::FinishState1, &CButton::FinishState2,
        &CButton::FinishState3, &CButton::FinishState4};
    (this->*kFinish[m_ChangingState])();
}

void CButton::Notify(int state, int previous) {
    if (!m_Listener) return;
    // Normal to hover, and pressed to pressed-hover, report hovered. Normal or hover to either
    // pressed state reports pressed. Either pressed state to normal or hover reports released.
    const bool toPressed = state == kPressed || state == kPressedHover;
    const bool toReleased = state == kNormal || state == kHover;
    switch (previous) {
        case kNormal:
            if (state == kHover) {
                m_Listener->OnHovered(this);
            } else if (toPressed) {
                m_Listener->OnPressed(this);
            }
            break;
        case kHover:
            if (toPressed) m_Listener->OnPressed(this);
            break;
        case kPressed:
            if (toReleased) {
                m_Listener->OnReleased(this);
            } else if (state == kPressedHover) {
                m_Listener->OnHovered(this);
            }
            break;
        case kPressedHover:
            if (toReleased) m_Listener->OnReleased(this);
            break;
        // Changes from disabled report nothing. Changes to disabled are neither pressed nor
        // released, so they report nothing either.
        default:
            break;
    }
}

void CButton::_ShowStateLook(int state) {
    const SIZE cell = m_Sprite.GetSize();
    m_Sprite.SetCell(m_Cells[state].column, m_Cells[state].row);
    SetRectFromSize(0, 0);
    // The whole cell is the source, the destination is one cell at offset 0, and the factor goes
    // back to 256 so only the alpha sets the opacity.
    SetSrcRect(0, 0, cell.cx, cell.cy);
    SetAlphaFactor(256);
}

bool CButton::IsMouseOver() const {
    const POINT cursor = GetClientCursor();
    return HitTest(cursor.x, cursor.y);
}

bool CButton::HitTest(int32_t x, int32_t y) const {
    // The rectangle is tested first, so pixel tests run only inside it.
    if (!GetHitRect().Contains(x, y)) return false;
    return !m_PixelHitTest || PixelHitTest(x, y);
}

RECT CButton::GetHitRect() const {
    RECT rect = m_Sprite.GetDestRect();
    if (m_Sprite.IsClipped()) IntersectRect(rect, rect, m_Sprite.GetClip());
    return rect;
}

bool CButton::PixelHitTest(int32_t x, int32_t y) const {
    ISurface* surface = m_Sprite.GetSurface();
    // Without a created surface, no pixel counts as shown.
    if (!surface || !surface->IsCreated()) return false;
    const int mode = TransparencyOf(surface->GetFormat());
    if (mode == kTransOpaque) return true;
    const RECT src = m_Sprite.GetAbsSrcRect();
    const RECT dst = m_Sprite.GetDestRect();
    // The destination offset is scaled into the source cell, so a stretched sprite tests the pixel
    // actually drawn there.
    const int32_t sx = src.left + ScaleOffset(x - dst.left, src.Width(), dst.Width());
    const int32_t sy = src.top + ScaleOffset(y - dst.top, src.Height(), dst.Height());
    if (mode == kTransAlpha) return surface->GetAlpha(sx, sy) != 0;
    // Compared at the surface's depth, as the blits compare it.
    COLORVALUE key = surface->GetColorKey();
    WithPixelFormat(DepthClass(surface->GetBpp()), [&](auto format) {
        // Converting the key into the surface's pixel format and back drops the bits that format
        // cannot hold, so it can equal a stored pixel.
        key = decltype(format)::ToValue(decltype(format)::FromValue(key));
    });
    // Only the low 24 bits are compared; the top byte is ignored.
    return ((surface->GetPixel(sx, sy) ^ key) & 0xFFFFFF) != 0;
}
