#include "app/app_base.h"

#include "app/app_manager.h"
#include "app/critical_lock.h"
#include "app/thread_registry.h"
#include "platform/host.h"
#include "platform/log.h"

namespace {

// Set while a close confirmation is being asked, so that a close request arriving in the
// meantime (from the confirmation's own message loop) is ignored instead of asking twice.
bool g_confirmingClose = false;

constexpr uint32_t kCreateWindowTimeoutMs = 10000;

}  // namespace

CAppBase::CAppBase() {
    m_WindowThread.SetRunnable(std::make_unique<CThreadBody>(*this));
}

CAppBase::~CAppBase() {
    m_WindowThread.RequestStop();
    m_WindowThread.Stop();
    m_TimerService.RequestStop();
    m_TimerService.Stop();
    m_Window.reset();
}

void CAppBase::Main() {
    while (ProcessMessages()) m_WindowThread.Sleep(16);
}

bool CAppBase::Run() {
    if (!m_WindowThread.Start()) {
        KLOG_ERROR("cannot start the window thread");
        return false;
    }
    if (m_CreateWndEvent.Wait(kCreateWindowTimeoutMs) != CEvent::kWaitSignaled) {
        KLOG_ERROR("m_CreateWndEventがタイムアウトした");
        return false;
    }
    return m_Window != nullptr;
}

void CAppBase::Close() {
    platform::GetHost().PostMessage(GetHWnd(), WM_CLOSE, 0, 0);
}

void CAppBase::ForceClose() {
    m_Closing = true;
    platform::GetHost().PostMessage(GetHWnd(), WM_CLOSE, 0, 0);
}

bool CAppBase::ProcessMessages() {
    PumpMessages();
    return IsRunning();
}

void CAppBase::RequestStop() {
    m_WindowThread.RequestStop();
}

void CAppBase::PumpMessages() {
    platform::GetHost().PumpMessages();
}

void CAppBase::CreateWindowObject() {
    m_Window = std::make_unique<CWindow>();
}

void CAppBase::DestroyWindowObject() {
    m_Window.reset();
}

void CAppBase::ThreadProc() {
    if (!m_TimerService.IsRunning()) {
        m_TimerService.Start();
        m_TimerService.SetPriority(CThread::kPriorityHighest);
    }
    CreateWindowObject();
    m_Closing = false;

    CAppManager& manager = CAppManager::GetInstance();
    manager.SetWindowOwner(this);
    manager.AddWindowListener(&m_Listener);

    CWindowParams params;
    OnBeforeCreateWindow();
    SetupWindowParams(params);

    if (!m_Window->Create(params)) {
        KLOG_ERROR("ウィンドウ作成に失敗しました");
        DestroyWindowObject();
        // No window will ever be found through this record.
        manager.ClearWindowOwner(this);
        m_CreateWndEvent.Set();
        m_TimerService.RequestStop();
        return;
    }

    platform::GetHost().BringToTop(GetHWnd());
    m_CreateWndEvent.Set();
    Main();
    OnMainEnded();
    m_Window->Destroy();
    PumpMessages();
    m_TimerService.RequestStop();
    if (m_QuitAllOnExit) CThreadRegistry::GetInstance().StopAll();
    RequestStop();
    manager.RemoveWindowListener(&m_Listener);
    manager.ClearWindowOwner(this);
}

LRESULT CAppBase::_OnClose(WPARAM wParam) {
    // A forced close, or the system asking the program to end (a logout waits for no one
    // to answer a question): the game ends as at a normal exit, saving what it keeps.
    if (m_Closing || wParam == kCloseWithoutAsking) {
        RequestStop();
        return 1;
    }
    CCriticalLock lock(m_CloseLock);
    if (!g_confirmingClose) {
        g_confirmingClose = true;
        const bool allowed = ConfirmClose();
        g_confirmingClose = false;
        if (allowed) RequestStop();
    }
    return 1;
}

LRESULT CAppBase::_OnMessage(WindowHandle window, uint32_t message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_DESTROY:
            if (m_QuitAllOnExit) platform::GetHost().PostQuitMessage(0);
            return 0;
        case WM_CLOSE:
            return _OnClose(wParam);
        default:
            return 0;
    }
}
