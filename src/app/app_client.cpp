/*
 * Implements the game-object base: it registers itself with CAppManager for the calling thread
 * while it exists, caches that thread's window-owning application and its handle through _Refresh,
 * and forwards closing, stopping, message processing and display-mode calls to the application or
 * its window. With no application cached, these calls do nothing or answer false, null or 0.
 */
#include "app/app_client.h"

#include "app/app_base.h"
#include "app/app_manager.h"
#include "platform/clock.h"

CAppClient::CAppClient() {
    CAppManager::GetInstance().SetClient(this);
    // If no application owns a window on this thread yet, m_App stays null and all three depth
    // flags stay false, so IsDisplayModeSupported then reports only mode 0 as supported.
    _Refresh();
    if (CWindow* window = m_App ? m_App->GetWindow() : nullptr) {
        m_Supports16 = window->TestDisplayMode(16);
        m_Supports24 = window->TestDisplayMode(24);
        m_Supports32 = window->TestDisplayMode(32);
    }
}

CAppClient::~CAppClient() {
    CAppManager::GetInstance().ClearClient(this);
}

void CAppClient::_Refresh() {
    m_App = CAppManager::GetInstance().GetWindowOwner();
    m_HWnd = m_App ? m_App->GetHWnd() : nullptr;
}

// The loop ends at once when no application is cached, because ProcessMessages is then false.
void CAppClient::Main() {
    while (ProcessMessages()) platform::GetClock().Sleep(20);
}

void CAppClient::Start() {
    // Refreshing again picks up an application that registered after this object was constructed.
    _Refresh();
    Main();
}

void CAppClient::Close() {
    if (m_App) m_App->Close();
}

void CAppClient::ForceClose() {
    if (m_App) m_App->ForceClose();
}

bool CAppClient::ProcessMessages() {
    return m_App && m_App->ProcessMessages();
}

bool CAppClient::IsRunning() const {
    return m_App && m_App->IsRunning();
}

void CAppClient::RequestStop() {
    if (m_App) m_App->RequestStop();
}

bool CAppClient::SetDisplayMode(int mode) {
    CWindow* window = m_App ? m_App->GetWindow() : nullptr;
    return window && window->SetDisplayMode(mode);
}

bool CAppClient::IsDisplayModeSupported(int mode) const {
    switch (mode) {
        case 0:
            return true;
        case 16:
            return m_Supports16;
        case 24:
            return m_Supports24;
        case 32:
            return m_Supports32;
        default:
            return false;
    }
}

bool CAppClient::IsFullScreen() const {
    CWindow* window = m_App ? m_App->GetWindow() : nullptr;
    return window && window->IsFullScreen();
}

int CAppClient::GetDisplayMode() const {
    CWindow* window = m_App ? m_App->GetWindow() : nullptr;
    return window ? window->GetDisplayMode() : 0;
}
