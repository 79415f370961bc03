// CScreen: owns the back buffer, a surface the size of the window's client area at the
// desktop depth in which every frame is composed, and copies rectangles of it to a window
// through the host. Every change drawn into the back buffer is recorded in its dirty list.
// When the desktop depth no longer matches the back buffer, copies are refused (-1) and
// Restore rebuilds the back buffer and every managed surface at the new depth.
#pragma once

#include <cstddef>

#include "app/critical_section.h"
#include "graphics/dirty_surface.h"
#include "platform/messages.h"

class CScreen {
public:
    // Results of the copies.
    static constexpr int kDone = 1;
    static constexpr int kFailed = 0;
    static constexpr int kDepthMismatch = -1;

    // Creates the back buffer for the window's client area.
    explicit CScreen(WindowHandle window);
    virtual ~CScreen();
    CScreen(const CScreen&) = delete;
    CScreen& operator=(const CScreen&) = delete;

    // Copies the rectangle to the screen's own window.
    virtual int Present(int32_t left, int32_t top, int32_t right, int32_t bottom);
    virtual int PresentAll();
    // Copies the rectangle to the given window: 1 done, 0 failed, -1 depth mismatch.
    virtual int Draw(WindowHandle target, int32_t left, int32_t top, int32_t right, int32_t bottom);
    virtual int DrawAll(WindowHandle target);
    // Rebuilds after a display change; true when the back buffer exists again.
    virtual bool Restore();
    virtual CDirtySurface& GetBackBuffer() { return m_BackBuffer; }
    virtual CDirtyRectList& GetDirtyList() { return m_BackBuffer.GetDirtyList(); }

    // Copies several rectangles in one presentation, with Draw's checks and results (a
    // frame's dirty rectangles reach the window together).
    int DrawRects(WindowHandle target, const RECT* rects, size_t count);
    WindowHandle GetHWnd() const { return m_HWnd; }

private:
    bool _CreateBackBuffer();

    WindowHandle m_HWnd;
    CDirtySurface m_BackBuffer;
    CCriticalSection m_Lock;
};
