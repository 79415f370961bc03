#include "game/game.h"

#include "app/app_base.h"
#include "game/game_observer.h"
#include "game/game_scene_factory.h"
#include "platform/host.h"
#include "platform/virtual_keys.h"

namespace {

// Defaults of configuration numbers 0..14.
constexpr int32_t kDefaultConfig[] = {
    0,    // display mode: windowed
    1,    // picture transitions and screen shakes on
    1,    // quit confirmation on
    1,    // text speed
    1,    // auto-advance speed
    0,    // skip all text, not only text already read
    80,   // music volume (%)
    100,  // sound-effect volume (%)
    100,  // voice volume (%)
    100, 100, 100, 100,  // voice volume of speaker groups 0 to 3 (%)
    100,  // written with the defaults; nothing reads it
    0,    // what the right mouse button does during play
};

}  // namespace

CGame::CGame(IGameObserver* observer, bool scriptTool)
    : m_Observer(observer),
      m_ScriptTool(scriptTool),
      m_Presenter(std::make_unique<CPresenter>(GetHWnd())),
      m_SceneManager(std::make_unique<CSceneManager>()),
      m_FrameController(kFps) {
    m_UnlockLists.Load();
    m_Stores.Load([this](CVariableStore&) { SetDefaultConfig(); });
}

CGame::~CGame() {
    m_Stores.Save();
    m_Presenter.reset();
    m_SceneManager.reset();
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
    // The group volumes (numbers 6, 7, 8) go to the twelve menu channels and to the play
    // scene's stage here, once the channels exist.
}

bool CGame::IsWindowActive() {
    CWindow* window = GetApp() ? GetApp()->GetWindow() : nullptr;
    return window && window->IsActive();
}

bool CGame::_IsTextScene() const {
    const int id = m_SceneManager->GetSceneId();
    return id >= 7 && id <= 10;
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

void CGame::Main() {
    // The play scene (id 19) is handed to the factory here once it exists.
    m_SceneManager->SetFactory(
        std::make_unique<CGameSceneFactory>(this, *m_SceneManager, nullptr));
    // The screen crossfade object fills the back buffer with black here.
    GetPlayStore().Reset();
    ApplyConfig();
    m_SceneManager->ChangeScene(m_ScriptTool ? kPlaySceneId : kBootSceneId);
    platform::GetHost().BringToTop(GetHWnd());
    if (m_Observer) m_Observer->OnGameStarted(*this);

    while (ProcessMessages()) {
        m_Keyboard.Update();
        m_Mouse.Update();
        if (IsWindowActive()) {
            m_FrameController.BeginFrame();
            m_SceneManager->Move();
            // The screen crossfade object's step goes here.
            m_FrameController.CheckMove();
            if (!m_FrameController.IsSkipDraw()) {
                m_SceneManager->Draw();
                // The screen crossfade object's compose step goes here.
                if (m_Presenter->Update() != 1) {
                    m_SceneManager->RestoreScenes();
                    m_SceneManager->Redraw();
                }
            }
        }
        m_FrameController.EndFrame();
        if (m_Observer) m_Observer->OnFrameEnded(*this);
    }
    if (m_Observer) m_Observer->OnGameEnding(*this);
}
