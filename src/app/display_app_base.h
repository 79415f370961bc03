// An application whose window switches display modes and reports each switch back.
#pragma once

#include "app/app_base.h"

class CDisplayAppBase : public CAppBase {
public:
    // Called on the window thread after every completed display-mode switch
    // (0 windowed, otherwise the full-screen depth).
    virtual void OnDisplayModeChanged(int mode) {}

protected:
    void CreateWindowObject() override;
};
