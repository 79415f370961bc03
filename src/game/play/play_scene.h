// CPlayScene: the scene in which the story plays (scene 19). The game object builds it once
// and keeps it across scene switches. It owns the flow and the scene script controllers with
// their command sets, the stage (picture layers and thirty channels), the message window and
// the backlog, and switches between its own sub-scenes: 1 runs the scene script, 2 offers a
// choice, 3 runs the flow, 4 and 5 are the interludes (day counter, ending). The sub-scene
// and everything a save must bring back are mirrored into the current-play store.
#pragma once

#include <memory>
#include <string>

#include "game/game_scene.h"
#include "game/play/backlog.h"
#include "game/play/message_box.h"
#include "game/play/stage_layers.h"
#include "game/play/stage_sound.h"
#include "game/play/window_frame.h"
#include "graphics/draw_list.h"
#include "scene/scene_manager.h"
#include "script/adv_command_control.h"
#include "script/adv_play_context.h"
#include "script/adv_translator_set.h"
#include "script/read_record.h"
#include "script/replay_template.h"

class CFlowRunner;
class CScriptRunner;
class IScriptToolLink;

class CPlayScene : public CGameScene, public IAdvPlayContext {
public:
    static constexpr const char* kFirstFlow = "cfg\\flow\\0.txt";
    static constexpr const char* kSecondFlow = "cfg\\flow\\1_1.txt";
    // Drawing order of the view: the stage, the frame, the message, the backlog.
    enum ViewPriority {
        kLayersPriority = 0,
        kFramePriority = 100,
        kMessagePriority = 200,
        kBacklogPriority = 300,
    };

    // link: the script-tool link, or null.
    CPlayScene(CGame* game, IScriptToolLink* link);
    ~CPlayScene() override;

    // Starts a new play, a loaded save, a replay or the script tool's script.
    void Init() override;
    int Move() override;
    int Draw() override;
    int Redraw() override;
    int Restore() override;

    // Pictures cleared, sound faded out, message window and backlog emptied, shake stopped.
    void ResetStage();
    void LoadFlow(const std::string& path, bool record) { LoadFlowAt(path, kAdvStartId, record); }
    void LoadFlowAt(const std::string& path, uint32_t id, bool record);
    // The flow and position the current-play store remembers.
    void RestoreFlow();
    // Loads the flow at the replay point with these keys; false when no flow has it.
    bool FindReplayStart(int32_t key1, int32_t key2);
    // Rebuilds picture, sound, flow and scene script from the current-play store.
    void RestoreFromSave();
    // The replay is to end: the next Move or Draw returns to the screen that started it.
    void SetLeaveFlag() { m_LeaveFlag = true; }

    CStageLayers& GetStageLayers() { return m_Layers; }
    CStageSound& GetStageSound() { return m_Sound; }
    CMessageBox& GetMessageBox() { return m_MessageBox; }
    CBacklog& GetBacklog() { return m_Backlog; }
    CWindowFrame& GetFrame() { return m_Frame; }
    // The stage and the message window, as the runner draws them.
    CDrawList& GetView() { return m_View; }
    CGame& GetGame() { return *m_Game; }
    CScriptRunner& GetRunner() { return *m_Runner; }
    CSceneManager& GetSubScenes() { return m_SubScenes; }
    const CReplayTemplate& GetReplayBegin() const { return m_ReplayBegin; }
    int32_t& WaitFrames() { return m_WaitFrames; }

    // The backlog's paging: a step back enters it, a step forward past the newest leaves it.
    void PageBack();
    void PageForward();
    void LeaveBacklog();
    // Pages by a wheel value (negative: back), at most five steps, each drawn and presented
    // at once.
    void PageWheel(int wheel);
    // Cancel's menu as configuration 14 says (the load, save or configuration screen called
    // over the play scene); true when cancel is spent, whether a menu opened or not.
    bool OpenCancelMenu(bool fromChoice);
    // Plays the voice of the message on view again (the backlog's entry while paging).
    void ReplayVoice();
    // What the frame's buttons show: the backlog, the voice, the auto and skip modes.
    void RefreshButtons();
    // Has the pictures the scene script is about to show loaded ahead, looking a little way
    // along its commands; the loading happens off the window thread.
    void PrefetchPictures();
    // Ends the run when the script tool started it; false otherwise.
    bool FinishToolRun();
    // Sub-scene 2..5 helpers: the game's click sound.
    void PlayClick();

    // IAdvPlayContext
    CVariableStore& GetPlayStore() override;
    CVariableStore& GetGlobalStore() override;
    CVariableStore& GetConfigStore() override;
    CChoiceHistory& GetChoiceHistory() override;
    CReadRecord& GetReadRecord() override { return m_ReadRecord; }
    IScriptToolLink* GetScriptToolLink() override { return m_Link; }
    CAdvCommandControl& GetSceneControl() override { return m_SceneControl; }
    CAdvCommandControl& GetFlowControl() override { return m_FlowControl; }
    IAdvStageLayers& GetLayers() override { return m_Layers; }
    IAdvStageSound& GetSound() override { return m_Sound; }
    const CReplayTemplate& GetReplayEnd() const override { return m_ReplayEnd; }
    void SetReplayEndReached() override;
    void ShowMessage(const std::string& name, const std::string& text) override;
    void AddBacklog(const std::string& name, const std::string& text, const std::string& voice,
                    int32_t volume, int32_t pan) override;
    void ShowWindow() override;
    void HideWindow() override;
    void ClearMessage() override { m_MessageBox.ClearMessage(); }
    int GetFps() override;
    bool IsSkipping() override;
    void SetWaitFrames(int32_t frames) override { m_WaitFrames = frames; }
    void StartScreenTransition(int kind, int frames) override;
    void LoadTransitionRule(const std::string& file, int32_t softness) override;
    void StartShake(int type) override;
    void StopShake() override;
    void SetSubScene(int id) override;
    void LoadSceneScript(const std::string& path, bool record) override;
    void SetFlowAction(FlowAction action, const std::string& file) override;
    void LeaveReplay() override;
    void MarkCgSeen(const std::string& picture) override;
    void MarkMusicHeard(const std::string& file) override;
    void MarkReplayPassed(int32_t category, int32_t key) override;

    // The flow runner's pending action.
    FlowAction TakeFlowAction(std::string& file);

private:
    bool _IsToolActive() const;
    // Ends the current sub-scene now (outside the sub-scene manager's own Move).
    void _ClearSubScenes();
    // In a replay, the scene script starts at the command the begin point names.
    void _JumpToReplayBegin();
    void _Leave();

    IScriptToolLink* m_Link;
    CSceneTranslatorFactory m_SceneFactory{this};
    CFlowTranslatorFactory m_FlowFactory{this};
    CAdvCommandControl m_SceneControl{&m_SceneFactory};
    CAdvCommandControl m_FlowControl{&m_FlowFactory};
    CReadRecord m_ReadRecord;
    CStageLayers m_Layers;
    CStageSound m_Sound;
    CWindowFrame m_Frame;
    CMessageBox m_MessageBox;
    CBacklog m_Backlog;
    CDrawList m_View;
    CReplayTemplate m_ReplayBegin;
    CReplayTemplate m_ReplayEnd;
    int32_t m_WaitFrames = 0;
    // Where the scene script stood when the pictures ahead of it were asked for: no need to
    // look again until it moves.
    uint32_t m_PrefetchedAt = kAdvNoId;
    FlowAction m_FlowAction = kNoAction;
    std::string m_FlowFile;
    bool m_LeaveFlag = false;
    std::unique_ptr<CScriptRunner> m_Runner;
    std::unique_ptr<CFlowRunner> m_FlowRunner;
    // Last: its scenes use everything above.
    CSceneManager m_SubScenes;
};
