/*
 * Gives the application a CAppWindow that reports each display-mode switch back to it.
 */
#include "app/display_app_base.h"

#include "app/app_window.h"

void CDisplayAppBase::CreateWindowObject() {
    m_Window = std::make_unique<CAppWindow>(this);
}
