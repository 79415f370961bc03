/*
 * Runs the game object on the window thread for as long as Main lasts, answers close requests with
 * a host yes/no box unless the game's quit-confirmation setting is 0, and writes window-made
 * display-mode switches into the configuration store; both hooks reach the game through the app
 * manager's current client.
 */
#include "game/game_app.h"

#include "app/app_manager.h"
#include "game/game.h"
#include "platform/host.h"
#include "platform/text/encoding.h"

CGame* CGameApp::_FindGame() {
    // The cast gives null when there is no current client or it is not a CGame.
    return dynamic_cast<CGame*>(CAppManager::GetInstance().GetClient());
}

void CGameApp::Main() {
    CGame game(m_Observer, m_ScriptTool);
    game.Start();
}

void CGameApp::SetupWindowParams(CWindowParams& params) {
    params.m_Title = kTitle;
    params.m_Style |= WS_MAXIMIZEBOX;
    // The game's icon is the host's built-in one (params.m_IconPng stays empty).
}

bool CGameApp::ConfirmClose() {
    CGame* game = _FindGame();
    // With no game found this check is skipped, so the box is always shown.
    if (game && game->GetConfigStore().Int(CGame::kConfigQuitConfirmation) == 0) return true;
    // Static, so the conversion to Shift-JIS happens once, on the first close asked.
    static const std::string text = platform::Utf8ToSjis("ゲームを終了します。\nよろしいですか？");
    static const std::string caption = platform::Utf8ToSjis("終了確認");
    return platform::GetHost().MessageBox(GetHWnd(), text, caption,
                                          MB_YESNO | MB_ICONINFORMATION) == IDYES;
}

void CGameApp::OnDisplayModeChanged(int mode) {
    // With no game the mode is not stored.
    if (CGame* game = _FindGame()) game->GetConfigStore().Int(CGame::kConfigDisplayMode) = mode;
}
