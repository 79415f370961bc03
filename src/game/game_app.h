// The game's application: the window thread builds the game object and runs it; closing
// asks for confirmation unless the player turned that off; a display-mode switch made with
// the window buttons is stored as the display-mode setting.
#pragma once

#include "app/display_app_base.h"

class CGame;
class IGameObserver;
class IScriptToolLink;

class CGameApp : public CDisplayAppBase {
public:
    static constexpr const char* kTitle = "Korvane Ver.1.01";

    // observer (may be null) follows the game loop; scriptTool: the script-tool link (may be
    // null).
    explicit CGameApp(IGameObserver* observer = nullptr, IScriptToolLink* scriptTool = nullptr)
        : m_Observer(observer), m_ScriptTool(scriptTool) {}
    ~CGameApp() override = default;

    void Main() override;
    void OnDisplayModeChanged(int mode) override;

protected:
    void SetupWindowParams(CWindowParams& params) override;
    bool ConfirmClose() override;

private:
    // The game object of the calling thread, or null.
    static CGame* _FindGame();

    IGameObserver* m_Observer;
    IScriptToolLink* m_ScriptTool;
};
