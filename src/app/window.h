// The engine's window: created through the host from CWindowParams, with one shared window
// procedure that routes each message to the owning object, a listener list through which
// engine objects see the messages, and the display mode (windowed, or full screen at a
// colour depth) switched through an owned display changer.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "app/critical_section.h"
#include "app/display_changer.h"
#include "app/window_listener.h"
#include "app/window_params.h"
#include "platform/geometry.h"

class CWindow {
public:
    CWindow();
    virtual ~CWindow();
    CWindow(const CWindow&) = delete;
    CWindow& operator=(const CWindow&) = delete;

    [[nodiscard]] virtual bool Create(const CWindowParams& params);
    // Leaves full screen, destroys the window and forgets the parameters.
    virtual void Destroy();
    bool Show();
    bool Hide();
    bool SetPosition(int32_t x, int32_t y);
    bool SetClientSize(int32_t width, int32_t height);
    // The stored position (centred on the screen when the centre flag is set) and size.
    bool ApplyPosition();
    bool ApplyClientSize();

    WindowHandle GetHWnd() const { return m_HWnd; }
    const CWindowParams& GetParams() const { return m_Params; }
    // (0, 0) without a window.
    SIZE GetClientSize() const;
    virtual bool IsActive();
    bool IsIconic();
    bool SetFocus();

    void AddListener(IWindowListener* listener);
    void RemoveListener(IWindowListener* listener);

    virtual LRESULT WindowProc(WindowHandle window, uint32_t message, WPARAM wParam, LPARAM lParam);

    // 0 windowed, otherwise full screen at that depth. A depth the display refuses falls
    // back to windowed mode and reports false.
    virtual bool SetDisplayMode(int mode);
    bool TestDisplayMode(int bitsPerPixel);
    // 1: the DirectDraw changer; anything else: the Win32-API changer.
    void SetChangerKind(int kind);
    int GetChangerKind() const { return m_Changer ? m_Changer->GetKind() : 0; }
    bool IsFullScreen();
    int GetDisplayMode() const { return m_DisplayMode; }

protected:
    // Called after every completed display-mode switch.
    virtual void OnDisplayModeChanged(int mode) {}
    // The listeners, then the host's default handling.
    LRESULT _DispatchMessage(WindowHandle window, uint32_t message, WPARAM wParam, LPARAM lParam);

private:
    static LRESULT _SharedWindowProc(WindowHandle window, uint32_t message, WPARAM wParam,
                                     LPARAM lParam);
    void _CreateChanger(int kind);
    // The outer size of the stored client area.
    SIZE _OuterSize() const;

    WindowHandle m_HWnd = nullptr;
    CWindowParams m_Params;
    std::vector<IWindowListener*> m_Listeners;
    CCriticalSection m_ListenerLock;
    std::unique_ptr<IChangeDisplay> m_Changer;
    int m_DisplayMode = 0;
    CCriticalSection m_Lock;
};
