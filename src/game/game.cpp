#include "game/game.h"

#include "app/app_base.h"
#include "app/app_manager.h"
#include "game/game_observer.h"
#include "game/game_scene_factory.h"
#include "game/menus/yes_no_dialog.h"
#include "game/modal_confirm.h"
#include "game/play/play_scene.h"
#include "platform/host.h"
#include "platform/virtual_keys.h"
#include "scene/pointer_targets.h"
#include "script/script_tool_link.h"

namespace {

// Defaults of configuration numbers 0..14.
constexpr int32_t kDefaultConfig[] = {
    0,                   // display mode: windowed
    1,                   // picture transitions and screen shakes on
    1,                   // quit confirmation on
    1,                   // text speed
    1,                   // auto-advance speed
    0,                   // skip all text, not only text already read
    80,                  // music volume (%)
    100,                 // sound-effect volume (%)
    100,                 // voice volume (%)
    100, 100, 100, 100,  // voice volume of speaker groups 0 to 3 (%)
    100,                 // written with the defaults; nothing reads it
    0,                   // what the right mouse button does during play
};

}  // namespace

CGame::CGame(IGameObserver* observer, IScriptToolLink* scriptTool)
    : m_Observer(observer),
      m_ScriptTool(scriptTool && scriptTool->IsActive()),
      m_Presenter(std::make_unique<CPresenter>(GetHWnd())),
      m_Sound(GetHWnd(), GetApp() ? &GetApp()->GetTimerService() : nullptr),
      m_SceneManager(std::make_unique<CSceneManager>()),
      m_FrameController(kFps) {
    m_UnlockLists.Load();
    m_ScreenTransition.SetTarget(&m_Presenter->GetBackBuffer());
    // A configuration that could not be read gets its defaults through the callback.
    (void)m_Stores.Load([this](CVariableStore&) { SetDefaultConfig(); });
    m_Sound.PreloadSystemSounds();
    m_PlayScene = std::make_unique<CPlayScene>(this, scriptTool);
    CAppManager::GetInstance().AddWindowListener(&m_KeyListener);
}

CGame::~CGame() {
    CAppManager::GetInstance().RemoveWindowListener(&m_KeyListener);
    m_Stores.Save();
    // A crossfade still running ends on the back buffer before the presenter goes.
    m_ScreenTransition.Finish();
    m_ScreenTransition.SetTarget(nullptr);
    m_Presenter.reset();
    m_SceneManager.reset();
    // Its channels go before the sound device does.
    m_PlayScene.reset();
}

void CGame::SetDefaultConfig() {
    CVariableStore& config = GetConfigStore();
    for (int32_t index = 0; index < int32_t(std::size(kDefaultConfig)); ++index) {
        config.Int(index) = kDefaultConfig[index];
    }
}

void CGame::ApplyConfig() {
    const int mode = GetConfigStore().Int(kConfigDisplayMode);
    if (GetDisplayMode() != mode) SetDisplayMode(IsDisplayModeSupported(mode) ? mode : 0);
    const CVariableStore& config = GetConfigStore();
    m_Sound.ApplyGroupVolumes(config.Int(kConfigMusicVolume), config.Int(kConfigEffectVolume),
                              config.Int(kConfigVoiceVolume));
    if (m_PlayScene) {
        CStageSound& stage = m_PlayScene->GetStageSound();
        stage.SetMusicMaster(config.Int(kConfigMusicVolume));
        stage.SetSoundMaster(config.Int(kConfigEffectVolume));
        stage.SetVoiceMaster(config.Int(kConfigVoiceVolume));
    }
}

void CGame::NotifyMessageShown(const std::string& name, const std::string& text) {
    if (m_Observer) m_Observer->OnMessageShown(*this, name, text);
}

void CGame::NotifyFocus(const std::string& label) {
    if (m_Observer) m_Observer->OnFocusChanged(*this, label);
}

void CGame::ShowStatistics(bool show) {
    if (!show) {
        m_Statistics.reset();
        m_StatisticsView.reset();
        return;
    }
    m_StatisticsView = std::make_unique<CStatisticsView>(m_Presenter->GetBackBuffer());
    m_Statistics = std::make_unique<CFrameStatistics>(&m_FrameController, m_StatisticsView.get());
}

LRESULT CGame::_OnKeyMessage(WindowHandle window, uint32_t message, WPARAM, LPARAM) {
    if (message == WM_KEYDOWN && !_IsTextScene()) {
        platform::Host& host = platform::GetHost();
        if (host.IsImeOpen(window)) host.SetImeOpen(window, false);
    }
    return 0;
}

bool CGame::IsWindowActive() {
    CWindow* window = GetApp() ? GetApp()->GetWindow() : nullptr;
    return window && window->IsActive();
}

bool CGame::_IsTextScene() const {
    const int id = m_SceneManager->GetSceneId();
    return id >= 7 && id <= 10;
}

bool CGame::AskQuit() {
    if (GetConfigStore().Int(kConfigQuitConfirmation) == 0) return true;
    return CModalConfirm(*this, CYesNoDialog::kQuit).Run();
}

bool CGame::AskConfirm() {
    return CModalConfirm(*this, CYesNoDialog::kConfirm).Run();
}

bool CGame::IsCancelPressed() {
    return m_Mouse.IsRightPressed() || m_Keyboard.IsPressed(VK_ESCAPE) ||
           (m_Keyboard.IsPressed(VK_RETURN) && !_IsTextScene());
}

bool CGame::IsDecideDown() {
    return m_Mouse.IsLeftDown() || (m_Keyboard.IsDown(VK_SPACE) && !_IsTextScene());
}

bool CGame::IsDecidePressed() {
    return m_Mouse.IsLeftPressed() || (m_Keyboard.IsPressed(VK_SPACE) && !_IsTextScene());
}

void CGame::MarkCgSeen(const std::string& pictureName) {
    m_UnlockLists.MarkCgSeen(GetConfigStore(), pictureName);
}

void CGame::MarkMusicHeard(const std::string& fileName) {
    m_UnlockLists.MarkMusicHeard(GetConfigStore(), fileName);
}

void CGame::MarkReplayPassed(int32_t category, int32_t key) {
    m_UnlockLists.MarkReplayPassed(GetConfigStore(), category, key);
}

void CGame::ReadFrameInput() {
    m_Keyboard.Update();
    m_Mouse.Update();
    CPointerTargets::GetInstance().Clear();
}

void CGame::NotifyFrameEnded() {
    if (m_Observer) m_Observer->OnFrameEnded(*this);
}

bool CGame::_RunFrame(bool present) {
    ReadFrameInput();
    if (!IsWindowActive()) return false;
    m_FrameController.BeginFrame();
    _Measure(CFrameStatistics::kMove, [&] {
        m_SceneManager->Move();
        m_ScreenTransition.Step();
    });
    m_FrameController.CheckMove();
    // A skipped draw shows its changes with the next draw, which counts them.
    if (m_FrameController.IsSkipDraw()) return false;
    const uint32_t additions = m_Presenter->GetDirtyList().GetAdditions();
    _Measure(CFrameStatistics::kDraw, [&] {
        m_SceneManager->Draw();
        m_ScreenTransition.Update();
    });
    if (m_Statistics) m_Statistics->DrawStatistics(m_StatisticsView.get());
    const bool changed = m_Presenter->GetDirtyList().GetAdditions() != additions;
    if (present && m_Presenter->Update() != 1) {
        m_SceneManager->RestoreScenes();
        m_SceneManager->Redraw();
    }
    return changed;
}

uint32_t CGame::_EndFrame(bool pictureChanged) {
    platform::Host& host = platform::GetHost();
    m_IdlePacer.OnFrame(pictureChanged, false);
    const bool mayBurst = host.CanWaitForInput() && !(m_Observer && m_Observer->NeedsEveryFrame());
    const uint32_t burst = mayBurst ? m_IdlePacer.FramesToWait() : 1;
    if (burst <= 1) {
        m_FrameController.EndFrame();
        return 1;
    }
    bool input = false;
    const uint32_t begun = m_FrameController.EndFrames(
        burst, [&](uint32_t milliseconds) { input = host.WaitForInput(milliseconds); });
    if (input) m_IdlePacer.Restart();
    return begun;
}

void CGame::Main() {
    m_SceneManager->SetFactory(
        std::make_unique<CGameSceneFactory>(this, *m_SceneManager, m_PlayScene.get()));
    GetDrawTarget()->Fill(0);
    GetPlayStore().Reset();
    ApplyConfig();
    m_SceneManager->ChangeScene(m_ScriptTool ? kPlaySceneId : kBootSceneId);
    platform::GetHost().BringToTop(GetHWnd());
    if (m_Observer) m_Observer->OnGameStarted(*this);

    // Frames whose time passed during a burst: they run at once, and only the last is shown.
    // Each still takes its messages: those the game posts itself (a close among them) must
    // not wait for the end of the burst.
    uint32_t catchUp = 0;
    for (;;) {
        bool running = true;
        _Measure(CFrameStatistics::kMessage, [&] { running = ProcessMessages(); });
        if (!running) break;
        const bool changed = _RunFrame(catchUp == 0);
        // A close that came during the frame (it ends a modal question's loop) ends the game
        // at once, without waiting out the frame.
        if (!IsRunning()) break;
        if (catchUp > 0) {
            --catchUp;
            m_IdlePacer.OnFrame(changed, false);
        } else {
            _Measure(CFrameStatistics::kSleep, [&] { catchUp = _EndFrame(changed) - 1; });
        }
        NotifyFrameEnded();
    }
    if (m_Observer) m_Observer->OnGameEnding(*this);
}
