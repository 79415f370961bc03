/*
 * Brings composed frames from the back buffer to the window, and registers itself with CAppManager
 * when constructed. Update runs once per frame. It lists the cursor's area, draws the software
 * cursor into the back buffer and hands every dirty rectangle to CScreen in one copy. It then
 * erases the cursor, clears the list and lists the cursor area again for the next frame. OnMessage
 * answers WM_PAINT from the same back buffer. When a copy fails or is refused, the screen is
 * restored. Update then lists the whole buffer, while the paint path sets m_FullRedrawPending so
 * that the next Update lists it and returns -1.
 */
#include "graphics/presenter.h"

#include "app/app_manager.h"
#include "platform/host.h"

CPresenter::CPresenter() : CPresenter(CAppManager::GetInstance().GetHWnd()) {}

CPresenter::CPresenter(WindowHandle window) : m_HWnd(window), m_Screen(window) {
    CAppManager& manager = CAppManager::GetInstance();
    manager.SetPresenter(this);
    manager.AddWindowListener(this);
}

// Unregisters in the reverse order of the constructor, so the manager keeps no pointer to this
// object once it is gone.
CPresenter::~CPresenter() {
    CAppManager& manager = CAppManager::GetInstance();
    manager.RemoveWindowListener(this);
    manager.ClearPresenter(this);
}

POINT CPresenter::_CursorPos() {
    platform::Host& host = platform::GetHost();
    POINT cursor;
    host.GetCursorPos(cursor);
    // In full screen, screen and client coordinates coincide.
    if (!host.IsFullScreen(m_HWnd)) host.ScreenToClient(m_HWnd, cursor);
    return cursor;
}

void CPresenter::_AddWholeBuffer() {
    const SIZE size = GetBackBuffer().GetSize();
    GetDirtyList().Add(0, 0, size.cx, size.cy);
}

void CPresenter::_AddCursorArea(POINT cursor) {
    if (!m_Cursor.IsLoaded()) return;
    const SIZE size = m_Cursor.GetSize();
    GetDirtyList().AddXYWH(cursor.x, cursor.y, size.cx, size.cy);
}

int CPresenter::Update() {
    if (!m_HWnd || !platform::GetHost().IsWindow(m_HWnd)) return 0;
    CDirtyRectList& dirty = GetDirtyList();
    // The whole buffer is listed but nothing is copied this frame. The -1 tells the caller to
    // restore and redraw its scenes, and the next Update then copies everything.
    if (m_FullRedrawPending) {
        m_FullRedrawPending = false;
        _AddWholeBuffer();
        return -1;
    }
    const POINT cursor = _CursorPos();
    // The cursor's new place must reach the window; where it was is already listed.
    _AddCursorArea(cursor);
    CDirtySurface& backBuffer = GetBackBuffer();
    m_Cursor.DrawOnto(&backBuffer, cursor.x, cursor.y);
    RECT rects[CDirtyRectList::kMaxEntries];
    const int count = dirty.GetCount();
    for (int i = 0; i < count; ++i) rects[i] = dirty.GetRect(i);
    const int result = m_Screen.DrawRects(m_HWnd, rects, size_t(count));
    // The cursor is erased right after the copy, so the back buffer never keeps it between frames.
    m_Cursor.EraseFrom(&backBuffer);
    dirty.Clear();
    // Next frame repaints where the cursor is now.
    _AddCursorArea(cursor);
    // On 0 or -1 the screen is rebuilt and the whole new buffer is listed, so the next successful
    // copy refreshes every pixel.
    if (result == CScreen::kDone) return result;
    m_Screen.Restore();
    _AddWholeBuffer();
    return result;
}

LRESULT CPresenter::OnMessage(WindowHandle window, uint32_t message, WPARAM wParam, LPARAM lParam) {
    // While a full redraw is pending, returning 0 leaves painting to the next Update, which lists
    // the whole buffer.
    if (message != WM_PAINT || m_FullRedrawPending || window != m_HWnd) return 0;
    platform::Host& host = platform::GetHost();
    const POINT cursor = _CursorPos();
    CDirtySurface& backBuffer = GetBackBuffer();
    m_Cursor.DrawOnto(&backBuffer, cursor.x, cursor.y);
    const RECT paint = host.BeginPaint(window);
    // Only the paint rectangle is copied. An empty one copies nothing and still counts as kDone.
    const int result = m_Screen.Draw(window, paint.left, paint.top, paint.right, paint.bottom);
    host.EndPaint(window);
    m_Cursor.EraseFrom(&backBuffer);
    if (result != CScreen::kDone) {
        m_Screen.Restore();
        m_FullRedrawPending = true;
    }
    return 1;
}
