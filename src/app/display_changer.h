// Display changers: switch the screen between the desktop and full screen at a colour
// depth, through the host's display-mode switch. The Win32-API kind switches at once; the
// DirectDraw kind goes through the window's DirectDraw object (exclusive level, then the
// mode), pausing around each switch the way an exclusive-mode change needs, and falls back
// to the Win32-API kind for its whole life when it finds no window or no DirectDraw object
// when it is made.
#pragma once

#include <cstdint>

#include "platform/messages.h"

class CWindow;

class IChangeDisplay {
public:
    static constexpr int kKindWin32API = 1;
    static constexpr int kKindDDraw = 2;

    virtual bool ChangeDisplay(int32_t width, int32_t height, int bitsPerPixel) = 0;
    virtual bool Test(int32_t width, int32_t height, int bitsPerPixel) = 0;
    virtual bool Reset() = 0;
    virtual bool IsChanged() = 0;
    virtual int GetKind() = 0;
    virtual ~IChangeDisplay() = default;
};

// Switches the window that owns it (the handle is read at each call).
class CChangeDisplayWin32API : public IChangeDisplay {
public:
    explicit CChangeDisplayWin32API(const CWindow* window) : m_Window(window) {}
    ~CChangeDisplayWin32API() override;

    bool ChangeDisplay(int32_t width, int32_t height, int bitsPerPixel) override;
    bool Test(int32_t width, int32_t height, int bitsPerPixel) override;
    bool Reset() override;
    bool IsChanged() override { return m_Changed; }
    int GetKind() override { return kKindWin32API; }

private:
    const CWindow* m_Window;
    bool m_Changed = false;
};

class CChangeDisplayDDraw : public IChangeDisplay {
public:
    // Takes the calling thread's application window (CAppManager) and its DirectDraw object.
    explicit CChangeDisplayDDraw(const CWindow* window);
    ~CChangeDisplayDDraw() override;

    bool ChangeDisplay(int32_t width, int32_t height, int bitsPerPixel) override;
    bool Test(int32_t width, int32_t height, int bitsPerPixel) override;
    bool Reset() override;
    bool IsChanged() override;
    int GetKind() override { return kKindDDraw; }

private:
    bool _UseFallback() const { return !m_UseDirectDraw; }

    WindowHandle m_HWnd = nullptr;
    bool m_UseDirectDraw = false;
    bool m_Changed = false;
    CChangeDisplayWin32API m_Fallback;
};
