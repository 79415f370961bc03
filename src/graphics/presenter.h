// CPresenter: brings each composed frame to the window. Once per frame Update copies the
// back buffer's dirty rectangles (with the software cursor drawn in for the copy) and
// clears them; WM_PAINT repaints what the window lost from the same back buffer. When a
// copy fails or the desktop depth changed, the back buffer and every managed surface are
// rebuilt and the next frame copies the whole window.
#pragma once

#include "app/window_listener.h"
#include "graphics/screen.h"
#include "graphics/software_cursor.h"

class CPresenter : public IWindowListener {
public:
    // For the window (by default the calling thread's application window); registers
    // itself in CAppManager as the thread's presenter and as a listener of the window.
    explicit CPresenter(WindowHandle window);
    CPresenter();
    ~CPresenter() override;
    CPresenter(const CPresenter&) = delete;
    CPresenter& operator=(const CPresenter&) = delete;

    // 1 when the frame reached the window; 0 (copy failed) or -1 (depth mismatch, or a
    // repaint is pending) otherwise: the caller then restores and redraws its scenes.
    virtual int Update();
    virtual CScreen& GetScreen() { return m_Screen; }
    virtual CDirtySurface& GetBackBuffer() { return m_Screen.GetBackBuffer(); }
    virtual CDirtyRectList& GetDirtyList() { return m_Screen.GetDirtyList(); }
    virtual CSoftwareCursor& GetCursor() { return m_Cursor; }

    // Handles WM_PAINT (1) unless a full redraw is pending; nothing else (0).
    LRESULT OnMessage(WindowHandle window, uint32_t message, WPARAM wParam, LPARAM lParam) override;

    bool IsFullRedrawPending() const { return m_FullRedrawPending; }

private:
    // The cursor position in client coordinates.
    POINT _CursorPos();
    void _AddWholeBuffer();
    void _AddCursorArea(POINT cursor);

    WindowHandle m_HWnd;
    CScreen m_Screen;
    CSoftwareCursor m_Cursor;
    bool m_FullRedrawPending = false;
};
