// The application's window: a screen window that reports every display-mode switch to
// the application that owns it.
#pragma once

#include "app/screen_window.h"

class CDisplayAppBase;

class CAppWindow : public CScreenWindow {
public:
    explicit CAppWindow(CDisplayAppBase* app) : m_App(app) {}
    ~CAppWindow() override;

protected:
    void OnDisplayModeChanged(int mode) override;

private:
    CDisplayAppBase* m_App;
};
