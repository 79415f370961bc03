/*
 * Runs the story stage. The constructor puts the compositor, frame, message box and backlog into
 * one view by priority and gives the sub-scene manager a factory. Init chooses the start: the
 * script tool's request, a replay, a loaded save or a new play. Loading a flow or scene script
 * records file and position in the play store for saves and reports them to the tool link. Move
 * and Draw first honour the leave flag, then hand the frame to the current sub-scene.
 */
#include "game/play/play_scene.h"

#include <algorithm>
#include <iterator>
#include <vector>

#include "app/app_base.h"
#include "file/file.h"
#include "game/game.h"
#include "game/play/flow_runner.h"
#include "game/play/play_sub_scenes.h"
#include "game/play/script_runner.h"
#include "graphics/rule_image.h"
#include "platform/log.h"
#include "platform/text/encoding.h"
#include "platform/virtual_keys.h"
#include "script/play_variables.h"
#include "script/script_tool_link.h"

namespace {

// Configuration 14: the right button held skips.
constexpr int32_t kRightSkips = 1;

// What cancel opens, by configuration 14: the menu scene called over the play scene, whether
// it opens during a replay and over a choice, and whether the voice stops there.
struct SCancelMenu {
    int32_t setting;
    int scene;
    bool inReplay;
    bool fromChoice;
    bool stopsVoiceInChoice;
};
// The first entry whose setting matches configuration 14 decides; a setting with no entry, such as
// 1, opens nothing.
constexpr SCancelMenu kCancelMenus[] = {
    {2, 9, false, false, false},  // load screen
    {3, 15, true, true, false},   // configuration
    {4, 10, false, true, true},   // save screen
    {5, 9, false, true, true},    // load screen
};
constexpr int kMenuFadeFrames = 20;

constexpr int32_t kResetFadeMs = 500;
// How far ahead of the scene script pictures are loaded, in commands (and at most
// CLayerCompositor::kLookAheadPictures pictures).
constexpr int kLookAheadCommands = 64;
// Commands of these kinds name a picture in str[0]; a character command counts only for slots 0 to
// 2.
constexpr int32_t kBackgroundKinds[] = {5, 6};
constexpr int32_t kCharacterKind = 8;
constexpr int kLeaveReplayFrames = 20;
constexpr int kCrossfade = 1;

// The flows searched for a replay point, in this order.
constexpr const char* kReplayFlows[] = {
    "cfg\\flow\\0.txt",   "cfg\\flow\\1_1.txt", "cfg\\flow\\2_1.txt", "cfg\\flow\\2_2.txt",
    "cfg\\flow\\2_3.txt", "cfg\\flow\\2_4.txt", "cfg\\flow\\2_5.txt",
};
// The replay point command carries its two keys in num[0] and num[1].
constexpr int32_t kReplayPointKind = 36;

// Sub-scenes 1 and 3 live as long as the play scene; 2, 4 and 5 are made for each visit.
class CSubSceneFactory : public ISceneFactory {
public:
    // Runner and flow runner belong to the play scene, so the factory hands out the same objects
    // on every visit and never deletes them.
    CSubSceneFactory(CPlayScene& play, IScene* runner, IScene* flowRunner)
        : m_Play(play), m_Runner(runner), m_FlowRunner(flowRunner) {}

    IScene* CreateScene(int id) override {
        switch (id) {
            case IAdvPlayContext::kScriptRunner:
                return m_Runner;
            case IAdvPlayContext::kFlowRunner:
                return m_FlowRunner;
            default:
                break;
        }
        IScene* scene = CreatePlaySubScene(m_Play, id);
        if (!scene) KLOG_WARN("no sub-scene %d", id);
        return scene;
    }
    void DestroyScene(IScene* scene) override {
        if (scene != m_Runner && scene != m_FlowRunner) delete scene;
    }

private:
    CPlayScene& m_Play;
    IScene* m_Runner;
    IScene* m_FlowRunner;
};

// Before the back buffer has a size, the stage is laid out for 800 x 600.
SIZE ScreenSize(CGame* game) {
    const SIZE size = game->GetPresenter().GetBackBuffer().GetSize();
    return size.cx > 0 && size.cy > 0 ? size : SIZE{800, 600};
}

// Null without an app object; the stage sound receives it as it is.
CTimerService* TimersOf(CGame* game) {
    return game->GetApp() ? &game->GetApp()->GetTimerService() : nullptr;
}

}  // namespace

CPlayScene::CPlayScene(CGame* game, IScriptToolLink* link)
    : CGameScene(game),
      m_Link(link),
      m_Layers(game->GetPlayStore(), ScreenSize(game).cx, ScreenSize(game).cy),
      m_Sound(game->GetPlayStore(), game->GetHWnd(), TimersOf(game)),
      m_Runner(std::make_unique<CScriptRunner>(*this)),
      m_FlowRunner(std::make_unique<CFlowRunner>(*this)) {
    m_Frame.Init();
    m_MessageBox.Init();
    m_View.Add(&m_Layers.GetCompositor().GetObject(), kLayersPriority);
    m_View.Add(&m_Frame, kFramePriority);
    m_View.Add(&m_MessageBox, kMessagePriority);
    m_View.Add(&m_Backlog, kBacklogPriority);
    // The factory gets raw pointers because the unique_ptrs above keep ownership of both runners.
    m_SubScenes.SetFactory(
        std::make_unique<CSubSceneFactory>(*this, m_Runner.get(), m_FlowRunner.get()));
}

// Ending the scenes and then calling Move makes the end take effect while every member they use
// still exists.
CPlayScene::~CPlayScene() {
    m_SubScenes.EndAllScenes();
    m_SubScenes.Move();
    m_ReadRecord.Save();
    // The view only points at members and the compositor's object; emptying it here happens before
    // any of them is destroyed.
    m_View.RemoveAll();
}

CVariableStore& CPlayScene::GetPlayStore() {
    return m_Game->GetPlayStore();
}
CVariableStore& CPlayScene::GetGlobalStore() {
    return m_Game->GetGlobalStore();
}
CVariableStore& CPlayScene::GetConfigStore() {
    return m_Game->GetConfigStore();
}
CChoiceHistory& CPlayScene::GetChoiceHistory() {
    return m_Game->GetChoiceHistory();
}

bool CPlayScene::_IsToolActive() const {
    return m_Link && m_Link->IsActive();
}

void CPlayScene::_ClearSubScenes() {
    m_SubScenes.EndAllScenes();
    m_SubScenes.Move();
}

void CPlayScene::Init() {
    _ClearSubScenes();
    CVariableStore& play = GetPlayStore();
    // A tool run skips the backlog reset and the play-store choices: a nonzero run mode starts the
    // requested flow, otherwise the requested scene script.
    if (_IsToolActive()) {
        if (m_Link->GetRunMode() != 0) {
            LoadFlow(m_Link->GetRequestedFlow(), true);
            SetSubScene(kFlowRunner);
        } else {
            LoadSceneScript(m_Link->GetRequestedScene(), true);
            SetSubScene(kScriptRunner);
        }
        return;
    }
    m_Backlog.Reset();
    // The flow runner is chosen before the search, so a failed search leaves it running an emptied
    // flow.
    if (play.Int(play_var::kReplayMode) != 0) {
        ResetStage();
        SetSubScene(kFlowRunner);
        FindReplayStart(GetConfigStore().Int(play_var::kChosenReplayKey1),
                        GetConfigStore().Int(play_var::kChosenReplayKey2));
    } else if (play.Int(play_var::kLoadedSave) != 0) {
        RestoreFromSave();
    } else {
        ResetStage();
        LoadFlow(play.Int(play_var::kSecondFlow) != 0 ? kSecondFlow : kFirstFlow, true);
        SetSubScene(kFlowRunner);
    }
}

void CPlayScene::_Leave() {
    // The flag is cleared first, because the scene is kept across switches and would leave again
    // on its next frame.
    m_LeaveFlag = false;
    m_Game->GetSceneManager().ReturnScene();
}

int CPlayScene::Move() {
    // Checked in both Move and Draw, so whichever comes first after SetLeaveFlag returns without
    // running the sub-scenes.
    if (m_LeaveFlag) {
        _Leave();
        return 0;
    }
    return m_SubScenes.Move();
}

int CPlayScene::Draw() {
    if (m_LeaveFlag) {
        _Leave();
        return 0;
    }
    return m_SubScenes.Draw();
}

int CPlayScene::Redraw() {
    return m_SubScenes.Redraw();
}

int CPlayScene::Restore() {
    return m_SubScenes.RestoreScenes();
}

void CPlayScene::ResetStage() {
    m_Layers.Reset();
    m_Sound.FadeOutAll(kResetFadeMs);
    m_Frame.Hide();
    // A save made after the reset then restores the frame hidden, as RestoreFromSave reads this
    // value.
    GetPlayStore().Int(play_var::kWindowShown) = 0;
    m_MessageBox.ClearMessage();
    // Paging is left before the entries are dropped.
    LeaveBacklog();
    m_Backlog.Reset();
    m_Runner->GetShake().Stop();
}

void CPlayScene::LoadFlowAt(const std::string& path, uint32_t id, bool record) {
    KLOG_INFO("flow %s from command %u", platform::SjisToUtf8(path).c_str(), id);
    (void)m_FlowControl.Load(path);  // a failure is logged by the loader
    // The jump happens even when loading failed.
    m_FlowControl.Jump(id);
    if (record) {
        GetPlayStore().Str(play_var::kFlowFile) = path;
        GetPlayStore().Int(play_var::kFlowId) = int32_t(id);
    }
    if (_IsToolActive()) {
        m_Link->ReportFlowFile(path);
        m_Link->ReportFlowCommand(int32_t(id));
    }
}

void CPlayScene::RestoreFlow() {
    const CVariableStore& play = GetPlayStore();
    LoadFlow(play.Str(play_var::kFlowFile), false);
    // LoadFlow already jumped to the start and reported it to the tool; this moves to the saved
    // command.
    m_FlowControl.Jump(uint32_t(play.Int(play_var::kFlowId)));
}

bool CPlayScene::FindReplayStart(int32_t key1, int32_t key2) {
    for (const char* flow : kReplayFlows) {
        std::vector<uint8_t> bytes;
        // Each candidate is read into its own control, so m_FlowControl stays as it was until a
        // match; unreadable files are skipped.
        CAdvCommandControl store;
        if (!LoadFileBytes(flow, bytes, CAdvCommandControl::kMaxFileSize) ||
            !store.LoadFromMemory(bytes.data(), bytes.size(), flow))
            continue;
        for (int i = 0; i < store.GetCount(); ++i) {
            const CAdvCommand& command = *store.GetAt(i);
            if (command.kind == kReplayPointKind && command.num[0] == key1 &&
                command.num[1] == key2) {
                // The first flow in list order, then the first command in file order, wins; the
                // file is loaded again into the flow control and recorded.
                LoadFlowAt(flow, command.id, true);
                return true;
            }
        }
    }
    KLOG_WARN("no flow has the replay point (%d, %d)", key1, key2);
    m_FlowControl.Clear();
    return false;
}

void CPlayScene::RestoreFromSave() {
    CVariableStore& play = GetPlayStore();
    m_MessageBox.ClearMessage();
    m_Layers.Restore();
    m_Sound.Restore();
    // The value holds an active bit and the shake type in its low 16 bits: active with type 3
    // starts shake 3.
    if (play.Int(play_var::kShake) & play_var::kShakeActive)
        m_Runner->GetShake().Start(play.Int(play_var::kShake) & 0xFFFF);
    if (play.Int(play_var::kWindowShown) != 0) {
        m_Frame.Show();
    } else {
        m_Frame.Hide();
    }
    RestoreFlow();
    // Recording is off because the store already holds this file; the saved command replaces the
    // start position the load jumped to.
    LoadSceneScript(play.Str(play_var::kSceneFile), false);
    m_SceneControl.Jump(uint32_t(play.Int(play_var::kSceneId)));
    int subScene = play.Int(play_var::kSubScene);
    // A sub-scene outside kScriptRunner..kEnding is logged and replaced by the flow runner.
    if (subScene < kScriptRunner || subScene > kEnding) {
        KLOG_WARN("the save names sub-scene %d; the flow goes on instead", subScene);
        subScene = kFlowRunner;
    }
    SetSubScene(subScene);
}

void CPlayScene::SetSubScene(int id) {
    // Mirrored into the play store so a save brings the same sub-scene back.
    GetPlayStore().Int(play_var::kSubScene) = id;
    m_SubScenes.ChangeScene(id);
}

void CPlayScene::LoadSceneScript(const std::string& path, bool record) {
    KLOG_INFO("scene script %s", platform::SjisToUtf8(path).c_str());
    // Cleared so the look-ahead runs for the new script even when its current id equals the old
    // script's.
    m_PrefetchedAt = kAdvNoId;
    (void)m_SceneControl.Load(path);  // a failure is logged by the loader
    m_ReadRecord.Open(path);
    m_SceneControl.Jump(kAdvStartId);
    LoadReplayPoints(path, m_ReplayBegin, m_ReplayEnd);
    if (_IsToolActive()) {
        m_Link->ReportSceneFile(path);
        m_Link->ReportSceneCommand(int32_t(kAdvStartId));
    }
    if (record) {
        GetPlayStore().Str(play_var::kSceneFile) = path;
        GetPlayStore().Int(play_var::kSceneId) = int32_t(kAdvStartId);
    }
    if (GetPlayStore().Int(play_var::kReplayMode) != 0 && m_ReplayBegin.IsArmed())
        _JumpToReplayBegin();
    // The scene's first pictures load while the frame ends, before its first commands run.
    PrefetchPictures();
}

void CPlayScene::_JumpToReplayBegin() {
    // Walk the script from its start along next; a loop in it ends the walk.
    uint32_t id = kAdvStartId;
    // At most GetCount()+1 steps along next, so a cycle cannot loop forever; without a match the
    // script stays at its start.
    for (int steps = 0; id != kAdvNoId && steps <= m_SceneControl.GetCount(); ++steps) {
        const CAdvCommand* command = m_SceneControl.Find(id);
        if (!command) return;
        if (m_ReplayBegin.Matches(*command)) {
            m_SceneControl.Jump(id);
            return;
        }
        id = command->next;
    }
}

void CPlayScene::SetFlowAction(FlowAction action, const std::string& file) {
    m_FlowAction = action;
    m_FlowFile = file;
}

IAdvPlayContext::FlowAction CPlayScene::TakeFlowAction(std::string& file) {
    const FlowAction action = m_FlowAction;
    file = m_FlowFile;
    // Cleared on taking, so each action is handed out once.
    m_FlowAction = kNoAction;
    m_FlowFile.clear();
    return action;
}

void CPlayScene::LeaveReplay() {
    m_Game->GetSceneManager().ReturnScene();
    StartScreenTransition(kCrossfade, kLeaveReplayFrames);
    ResetStage();
}

void CPlayScene::SetReplayEndReached() {
    m_Runner->SetReplayEndReached();
}

void CPlayScene::ShowMessage(const std::string& name, const std::string& text) {
    ShowWindow();
    // Read for every message, so a change of configuration applies from the next message on.
    m_MessageBox.SetTextSpeed(GetConfigStore().Int(play_var::kTextSpeed));
    m_MessageBox.SetMessage(name, text);
    m_MessageBox.ShowMessage();
    m_Runner->ResetAutoDelay();
    if (m_Game) m_Game->NotifyMessageShown(name, text);
}

void CPlayScene::AddBacklog(const std::string& name, const std::string& text,
                            const std::string& voice, int32_t volume, int32_t pan) {
    m_Backlog.Add(name, text, voice, volume, pan);
    RefreshButtons();
}

void CPlayScene::ShowWindow() {
    m_Frame.Show();
}

void CPlayScene::HideWindow() {
    m_Frame.Hide();
}

int CPlayScene::GetFps() {
    return m_Game->GetFrameController().GetFps();
}

bool CPlayScene::IsSkipping() {
    const CVariableStore& config = GetConfigStore();
    // With read-only skipping on, an unread command blocks every other way of skipping, even the
    // held control key.
    if (config.Int(play_var::kSkipReadOnly) == 1 &&
        !m_ReadRecord.Contains(m_SceneControl.GetCurrentId()))
        return false;
    // A running screen transition blocks skipping too; after that, control key, right button and
    // skip mode are tried in turn.
    if (m_Game->GetScreenTransition().IsActive()) return false;
    const CKeyboardInput& keyboard = m_Game->GetKeyboard();
    if (keyboard.IsDown(VK_CONTROL) || keyboard.IsPressed(VK_CONTROL)) return true;
    if (config.Int(play_var::kRightButton) == kRightSkips && m_Game->GetMouse().IsRightDown())
        return true;
    return GetPlayStore().Int(play_var::kSkipMode) != 0;
}

void CPlayScene::StartScreenTransition(int kind, int frames) {
    m_Game->GetScreenTransition().Start(kind, frames);
}

void CPlayScene::LoadTransitionRule(const std::string& file, int32_t softness) {
    CRuleImage& rule = GetTransitionRuleImage();
    if (!rule.Load(file)) {
        KLOG_WARN("cannot load the rule picture %s", platform::SjisToUtf8(file).c_str());
    }
    // Softness is set even when the picture failed to load.
    rule.SetSoftness(softness);
}

void CPlayScene::StartShake(int type) {
    m_Runner->GetShake().Start(type);
}

void CPlayScene::StopShake() {
    m_Runner->GetShake().RequestStop();
}

void CPlayScene::MarkCgSeen(const std::string& picture) {
    m_Game->MarkCgSeen(picture);
}
void CPlayScene::MarkMusicHeard(const std::string& file) {
    m_Game->MarkMusicHeard(file);
}
void CPlayScene::MarkReplayPassed(int32_t category, int32_t key) {
    m_Game->MarkReplayPassed(category, key);
}

bool CPlayScene::OpenCancelMenu(bool fromChoice) {
    const int32_t setting = GetConfigStore().Int(play_var::kRightButton);
    for (const SCancelMenu& menu : kCancelMenus) {
        if (menu.setting != setting) continue;
        // A disallowed case still returns true, so cancel is spent without a menu.
        if (GetPlayStore().Int(play_var::kReplayMode) != 0 && !menu.inReplay) return true;
        if (fromChoice && !menu.fromChoice) return true;
        // Setting 4 over a choice stops the voice and calls scene 10; setting 3 over a choice
        // calls scene 15 and leaves the voice playing.
        if (!fromChoice || menu.stopsVoiceInChoice) m_Sound.Stop(IAdvStageSound::kVoiceChannel);
        m_Game->GetSceneManager().CallSceneKeep(menu.scene);
        StartScreenTransition(kCrossfade, kMenuFadeFrames);
        return true;
    }
    return false;
}

void CPlayScene::PlayClick() {
    m_Game->GetChannel(CGameSound::kClickChannel).Play(false, 0);
}

void CPlayScene::PrefetchPictures() {
    const uint32_t at = m_SceneControl.GetCurrentId();
    // Skipped while the script stands where the last walk began; kAdvNoId never counts as the same
    // place.
    if (at != kAdvNoId && at == m_PrefetchedAt) return;
    CLayerCompositor& compositor = m_Layers.GetCompositor();
    const CAdvCommand* command = m_SceneControl.GetCurrent();
    int pictures = 0;
    // Walks along next for at most 64 commands, and stops after 8 picture commands or when a
    // command cannot be found.
    for (int step = 0;
         command && step < kLookAheadCommands && pictures < CLayerCompositor::kLookAheadPictures;
         ++step) {
        const bool background = std::find(std::begin(kBackgroundKinds), std::end(kBackgroundKinds),
                                          command->kind) != std::end(kBackgroundKinds);
        const bool character =
            command->kind == kCharacterKind && command->num[0] >= 0 && command->num[0] <= 2;
        if (background || character) {
            ++pictures;
            compositor.Prefetch(command->str[0]);
        }
        command = m_SceneControl.Find(command->next);
    }
    // Recorded even when nothing was found, so the walk runs again only after the script moves.
    m_PrefetchedAt = at;
}

bool CPlayScene::FinishToolRun() {
    if (!_IsToolActive()) return false;
    // The tool hears of the end before the game is forced to close.
    m_Link->Finish();
    m_Game->ForceClose();
    return true;
}
