// CSoftwareCursor: a mouse cursor drawn by the game. The image is a vertical strip of equal
// frames drawn with its colour key. It is drawn into the back buffer just before a copy to
// the window and erased right after (the area under it is saved first), so the back buffer
// never keeps it. While an image is loaded the system cursor is hidden inside the client
// area of the active window and shown elsewhere; the software cursor is drawn only while
// the system cursor is hidden.
#pragma once

#include <string>

#include "app/window_listener.h"
#include "graphics/surface.h"

class CSoftwareCursor : public IWindowListener {
public:
    // Registers its message listener with the calling thread's application window.
    CSoftwareCursor();
    ~CSoftwareCursor() override;
    CSoftwareCursor(const CSoftwareCursor&) = delete;
    CSoftwareCursor& operator=(const CSoftwareCursor&) = delete;

    // Loads the strip (at the desktop depth) holding frameCount frames; false (released)
    // on failure or for 0 frames.
    [[nodiscard]] virtual bool Load(const std::string& fileName, int frameCount);
    virtual void Release();
    virtual void SetFrame(int frame) { m_Frame = frame; }
    // Nothing is drawn until the next SetFrame.
    virtual void ClearFrame() { m_Frame = -1; }
    // One frame's size.
    virtual SIZE GetSize() const;
    void GetSize(int32_t& width, int32_t& height) const;
    virtual bool IsLoaded() const { return m_Image.IsCreated(); }
    // Saves the area under (x, y), then draws the current frame there.
    virtual void DrawOnto(CSurface* surface, int32_t x, int32_t y);
    // Puts the saved area back, once after each DrawOnto.
    virtual void EraseFrom(CSurface* surface);

    // Window messages: activation and mouse movement show or hide the system cursor.
    // Never consumes a message.
    LRESULT OnMessage(WindowHandle window, uint32_t message, WPARAM wParam, LPARAM lParam) override;

    bool IsSystemCursorShown() const { return m_SystemCursorShown; }
    int GetFrame() const { return m_Frame; }
    int GetFrameCount() const { return m_FrameCount; }

private:
    // Source rectangle of the current frame and the area the cursor covers at (x, y):
    // both empty unless a frame is selected and the system cursor is hidden.
    RECT _FrameRect() const;
    RECT _CoverRect(int32_t x, int32_t y) const;
    void _ShowSystemCursor(bool show);

    CSurface m_Image;
    CSurface m_SaveUnder;
    int32_t m_X = 0;
    int32_t m_Y = 0;
    int m_FrameCount = 0;
    int m_Frame = -1;
    bool m_SystemCursorShown = true;
    bool m_WindowActive = true;
    bool m_Drawn = false;
};
