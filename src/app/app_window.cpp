#include "app/app_window.h"

#include "app/display_app_base.h"

// Destroyed here, while still an application window, so that leaving full screen on the
// way out is reported too.
CAppWindow::~CAppWindow() {
    Destroy();
}

void CAppWindow::OnDisplayModeChanged(int mode) {
    if (m_App) m_App->OnDisplayModeChanged(mode);
}
