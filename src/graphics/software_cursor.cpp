/*
 * Draws a game cursor from a vertical strip of equal frames into a surface and puts back what it
 * covered. DrawOnto saves the area under the cursor into m_SaveUnder, then blits the current frame
 * with its colour key. EraseFrom blits the saved area back once, so the two calls must alternate.
 * _ShowSystemCursor calls the host only on a change of visibility. _FrameRect yields nothing while
 * the system cursor shows, so the two cursors are never drawn together. OnMessage switches between
 * them on activation and mouse movement.
 */
#include "graphics/software_cursor.h"

#include "app/app_manager.h"
#include "platform/host.h"
#include "platform/log.h"
#include "platform/text/encoding.h"

CSoftwareCursor::CSoftwareCursor() {
    CAppManager::GetInstance().AddWindowListener(this);
}

CSoftwareCursor::~CSoftwareCursor() {
    CAppManager::GetInstance().RemoveWindowListener(this);
    Release();
}

void CSoftwareCursor::_ShowSystemCursor(bool show) {
    if (m_SystemCursorShown == show) return;
    platform::GetHost().ShowCursor(show);
    m_SystemCursorShown = show;
}

bool CSoftwareCursor::Load(const std::string& fileName, int frameCount) {
    Release();
    // Rejected here, before the divisions by frameCount below.
    if (frameCount <= 0) {
        KLOG_WARN("bad frame count %d", frameCount);
        return false;
    }
    _ShowSystemCursor(false);
    if (!m_Image.Load(fileName, 0, false)) {
        KLOG_WARN("cannot load the cursor picture %s", platform::SjisToUtf8(fileName).c_str());
        Release();
        return false;
    }
    m_Image.SetColorKeyEnable(true);
    const SIZE size = m_Image.GetSize();
    // A strip shorter than frameCount pixels gives frames of height 0 and fails here. Example: a
    // 32 x 96 strip with 3 frames gets a 32 x 32 save-under surface.
    if (size.cy / frameCount <= 0 || !m_SaveUnder.Create(size.cx, size.cy / frameCount, 0, false)) {
        KLOG_WARN("cannot create the surface that keeps what lies under the cursor");
        Release();
        return false;
    }
    m_SaveUnder.Fill(0);
    m_FrameCount = frameCount;
    SetFrame(0);
    return true;
}

void CSoftwareCursor::Release() {
    m_Image.Release();
    m_SaveUnder.Release();
    m_FrameCount = 0;
    m_Frame = -1;
    m_Drawn = false;
    _ShowSystemCursor(true);
}

SIZE CSoftwareCursor::GetSize() const {
    if (!IsLoaded() || m_FrameCount <= 0) return SIZE{};
    const SIZE size = m_Image.GetSize();
    return SIZE{size.cx, size.cy / m_FrameCount};
}

void CSoftwareCursor::GetSize(int32_t& width, int32_t& height) const {
    const SIZE size = GetSize();
    width = size.cx;
    height = size.cy;
}

RECT CSoftwareCursor::_FrameRect() const {
    if (!IsLoaded() || m_Frame < 0 || m_FrameCount <= 0 || m_SystemCursorShown) return RECT{};
    const SIZE size = m_Image.GetSize();
    // The 64-bit products keep the multiplication from overflowing. Example: frame 1 of 3 in a
    // 96-pixel strip spans rows 32 to 64; rounding down keeps adjacent frames touching when the
    // height does not divide evenly.
    return RECT{0, int32_t(int64_t(m_Frame) * size.cy / m_FrameCount), size.cx,
                int32_t(int64_t(m_Frame + 1) * size.cy / m_FrameCount)};
}

RECT CSoftwareCursor::_CoverRect(int32_t x, int32_t y) const {
    if (_FrameRect().IsEmpty()) return RECT{};
    const SIZE size = GetSize();
    return RECT{x, y, x + size.cx, y + size.cy};
}

void CSoftwareCursor::DrawOnto(CSurface* surface, int32_t x, int32_t y) {
    m_X = x;
    m_Y = y;
    const RECT cover = _CoverRect(x, y);
    if (!surface || cover.IsEmpty()) return;
    const SIZE saved = m_SaveUnder.GetSize();
    const RECT savedArea{0, 0, saved.cx, saved.cy};
    m_SaveUnder.Blt(surface, 0, 0, cover, savedArea, 256);
    const SIZE target = surface->GetSize();
    surface->Blt(&m_Image, x, y, _FrameRect(), RECT{0, 0, target.cx, target.cy}, 256);
    m_Drawn = true;
}

void CSoftwareCursor::EraseFrom(CSurface* surface) {
    // m_Drawn allows only one restore per draw. It is reset even when nothing can be put back.
    if (!m_Drawn) return;
    m_Drawn = false;
    const RECT cover = _CoverRect(m_X, m_Y);
    if (!surface || cover.IsEmpty()) return;
    const SIZE target = surface->GetSize();
    surface->Blt(&m_SaveUnder, m_X, m_Y, RECT{0, 0, cover.Width(), cover.Height()},
                 RECT{0, 0, target.cx, target.cy}, 256);
}

LRESULT CSoftwareCursor::OnMessage(WindowHandle window, uint32_t message, WPARAM wParam,
                                   LPARAM lParam) {
    if (!IsLoaded()) return 0;
    switch (message) {
        case WM_ACTIVATE:
            // The low word of wParam is zero on deactivation: the system cursor is shown then and
            // hidden on activation.
            m_WindowActive = LOWORD(wParam) != 0;
            _ShowSystemCursor(!m_WindowActive);
            break;
        case WM_NCMOUSEMOVE:
            _ShowSystemCursor(true);
            break;
        case WM_MOUSEMOVE:
            // Re-entering the client area hides the system cursor again only while the window is
            // active.
            if (m_WindowActive) _ShowSystemCursor(false);
            break;
        default:
            break;
    }
    return 0;
}
