// An application whose window lives on the test thread, registered as that thread's window
// owner, so that objects looking for "the calling thread's application" find it without a
// window thread.
#pragma once

#include "app/app_manager.h"
#include "app/display_app_base.h"

template <typename Base = CDisplayAppBase>
class InlineApp : public Base {
public:
    ~InlineApp() override { CloseWindow(); }

    bool OpenWindow() {
        this->CreateWindowObject();
        CAppManager::GetInstance().SetWindowOwner(this);
        CWindowParams params;
        this->SetupWindowParams(params);
        return this->m_Window->Create(params);
    }
    void CloseWindow() {
        if (this->m_Window) this->m_Window->Destroy();
        CAppManager::GetInstance().ClearWindowOwner(this);
    }
};
