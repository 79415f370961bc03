// Base of the object that runs on the window thread (the game object): registered in
// CAppManager as the thread's client for its lifetime, it forwards closing, message
// processing and display-mode questions to the thread's application and window.
#pragma once

#include "platform/messages.h"

class CAppBase;

class CAppClient {
public:
    // Registers itself first, then caches the application, its window handle and which
    // full-screen depths the window supports.
    CAppClient();
    // Removes itself from CAppManager.
    virtual ~CAppClient();
    CAppClient(const CAppClient&) = delete;
    CAppClient& operator=(const CAppClient&) = delete;

    // By default: process messages every 20 ms until the window thread is to end.
    virtual void Main();
    // Refreshes the cached application and window handle, then runs Main.
    virtual void Start();
    virtual void Close();
    virtual void ForceClose();
    // False without an application.
    virtual bool ProcessMessages();
    // The application's IsRunning, without dispatching; false without an application.
    bool IsRunning() const;
    virtual void RequestStop();
    CAppBase* GetApp() const { return m_App; }
    WindowHandle GetHWnd() const { return m_HWnd; }
    // False without an application or a window.
    virtual bool SetDisplayMode(int mode);
    // 0 always; 16, 24, 32 as the window reported at construction; nothing else.
    bool IsDisplayModeSupported(int mode) const;
    bool IsFullScreen() const;
    // 0, 16, 24 or 32; 0 without a window.
    int GetDisplayMode() const;

private:
    void _Refresh();

    CAppBase* m_App = nullptr;
    WindowHandle m_HWnd = nullptr;
    bool m_Supports16 = false;
    bool m_Supports24 = false;
    bool m_Supports32 = false;
};
