// What the translators act on: the play scene, seen from the script engine. The play scene
// implements it; the translators know nothing else of the game. Every operation here is one
// that a command of the scene or the flow set names.
#pragma once

#include <cstdint>
#include <string>

class CAdvCommandControl;
class CChoiceHistory;
class CReadRecord;
class CReplayTemplate;
class CVariableStore;
class IAdvStageLayers;
class IAdvStageSound;
class IScriptToolLink;

class IAdvPlayContext {
public:
    // Sub-scenes of the play scene.
    enum SubScene { kScriptRunner = 1, kChoice = 2, kFlowRunner = 3, kDayCounter = 4, kEnding = 5 };
    // What the flow runner does once the flow controller has yielded.
    enum FlowAction { kNoAction = 0, kGotoFlow = 1, kCallFlow = 2 };

    virtual ~IAdvPlayContext() = default;

    // The stores (current play, global, configuration) and the records of what was seen.
    virtual CVariableStore& GetPlayStore() = 0;
    virtual CVariableStore& GetGlobalStore() = 0;
    virtual CVariableStore& GetConfigStore() = 0;
    virtual CChoiceHistory& GetChoiceHistory() = 0;
    virtual CReadRecord& GetReadRecord() = 0;
    // Null without a script tool; reports only while it is active.
    virtual IScriptToolLink* GetScriptToolLink() = 0;

    virtual CAdvCommandControl& GetSceneControl() = 0;
    virtual CAdvCommandControl& GetFlowControl() = 0;
    virtual IAdvStageLayers& GetLayers() = 0;
    virtual IAdvStageSound& GetSound() = 0;

    // The command that ends a replayed scene, and the runner's note that it has run.
    virtual const CReplayTemplate& GetReplayEnd() const = 0;
    virtual void SetReplayEndReached() = 0;

    // The message window: shown with a new message that starts appearing; a line for the
    // backlog; shown or hidden without a message; the message taken away.
    virtual void ShowMessage(const std::string& name, const std::string& text) = 0;
    virtual void AddBacklog(const std::string& name, const std::string& text,
                            const std::string& voice, int32_t volume, int32_t pan) = 0;
    virtual void ShowWindow() = 0;
    virtual void HideWindow() = 0;
    virtual void ClearMessage() = 0;

    virtual int GetFps() = 0;
    // The scene script is being skipped through.
    virtual bool IsSkipping() = 0;
    // The scene script runs no command for that many frames (a click ends the wait).
    virtual void SetWaitFrames(int32_t frames) = 0;
    // A whole-screen transition (1 crossfade, -1 flash).
    virtual void StartScreenTransition(int kind, int frames) = 0;
    // The rule picture of kind-2 transitions and its softness.
    virtual void LoadTransitionRule(const std::string& file, int32_t softness) = 0;
    virtual void StartShake(int type) = 0;
    // The shake stops at its next rest point.
    virtual void StopShake() = 0;

    virtual void SetSubScene(int id) = 0;
    // Loads a scene script into the scene controller; with record its name and start go into
    // the current-play store.
    virtual void LoadSceneScript(const std::string& path, bool record) = 0;
    virtual void SetFlowAction(FlowAction action, const std::string& file) = 0;
    // A replay has ended: back to the screen that started it, the stage reset.
    virtual void LeaveReplay() = 0;

    // Unlock marks of the extras.
    virtual void MarkCgSeen(const std::string& picture) = 0;
    virtual void MarkMusicHeard(const std::string& file) = 0;
    virtual void MarkReplayPassed(int32_t category, int32_t key) = 0;
};
