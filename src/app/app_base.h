// The application frame: the window thread that creates the window and then runs the
// program's Main on that same thread, the timer service, and the close handling that asks
// ConfirmClose once per close request. The main thread constructs the application, calls
// Run and waits for every engine thread; everything else happens on the window thread.
#pragma once

#include <atomic>
#include <memory>

#include "app/critical_section.h"
#include "app/event.h"
#include "app/thread.h"
#include "app/timer_service.h"
#include "app/window.h"
#include "app/window_listener.h"

class CAppBase {
public:
    CAppBase();
    // Stops and joins the window thread if it still runs, then deletes the window object.
    virtual ~CAppBase();
    CAppBase(const CAppBase&) = delete;
    CAppBase& operator=(const CAppBase&) = delete;

    // The window thread's work once the window exists: by default, idle until closed.
    virtual void Main();
    // Starts the window thread and waits up to 10 s for the window; true when it exists.
    virtual bool Run();
    // Asks to close (the confirmation decides).
    virtual void Close();
    // Closes without asking.
    virtual void ForceClose();
    // Dispatches every pending window message; false once the window thread is to end.
    virtual bool ProcessMessages();
    // False once the window thread is to end; dispatches nothing.
    bool IsRunning() const { return m_WindowThread.IsRunning(); }
    virtual void RequestStop();

    CWindow* GetWindow() { return m_Window.get(); }
    WindowHandle GetHWnd() { return m_Window ? m_Window->GetHWnd() : nullptr; }
    CTimerService& GetTimerService() { return m_TimerService; }
    void SetQuitAllOnExit(bool quitAll) { m_QuitAllOnExit = quitAll; }
    bool GetQuitAllOnExit() const { return m_QuitAllOnExit; }

protected:
    virtual void OnBeforeCreateWindow() {}
    virtual void SetupWindowParams(CWindowParams& params) {}
    virtual void OnMainEnded() {}
    // Asked on WM_CLOSE unless the close was forced; true lets the window close.
    virtual bool ConfirmClose() { return true; }
    virtual void PumpMessages();
    virtual void CreateWindowObject();
    virtual void DestroyWindowObject();

    // The window thread's body.
    void ThreadProc();

    std::unique_ptr<CWindow> m_Window;

private:
    // Runs ThreadProc as the window thread's body.
    class CThreadBody : public IRunnable {
    public:
        explicit CThreadBody(CAppBase& app) : m_App(app) {}
        void Run() override { m_App.ThreadProc(); }

    private:
        CAppBase& m_App;
    };

    // The application's own listener: close and destroy handling.
    LRESULT _OnMessage(WindowHandle window, uint32_t message, WPARAM wParam, LPARAM lParam);
    LRESULT _OnClose(WPARAM wParam);

    CForwardingListener<CAppBase, &CAppBase::_OnMessage> m_Listener{*this};
    CThread m_WindowThread;
    CTimerService m_TimerService;
    CEvent m_CreateWndEvent;
    std::atomic<bool> m_Closing{false};
    std::atomic<bool> m_QuitAllOnExit{true};
    CCriticalSection m_CloseLock;
};
