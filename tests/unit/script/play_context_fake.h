// A play scene for the translator tests: real stores, records and controllers, and a stage,
// message window and screen that only write down what they are asked to do, one line per
// call ("Load 20 voice\a.ogg").
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "script/adv_command_control.h"
#include "script/adv_play_context.h"
#include "script/adv_stage.h"
#include "script/adv_translator_set.h"
#include "script/choice_history.h"
#include "script/read_record.h"
#include "script/replay_template.h"
#include "script/script_tool_link.h"
#include "script/variable_store.h"

namespace translator_test {

// Collects one line per fake call, made of the call's name and then each argument after a space,
// so a test can compare a whole sequence of calls as one string.
class CallLog {
public:
    template <class... Args>
    void Add(const char* what, const Args&... args) {
        std::ostringstream line;
        // The fold below streams every argument with operator<<, so any streamable type can be
        // logged; a bool shows as 1 or 0.
        line << what;
        ((line << ' ' << args), ...);
        m_Lines.push_back(line.str());
    }
    // Every line so far, joined with "; ", and forgotten.
    std::string Take() {
        std::string out;
        // The separator goes only between lines, so a single call comes back with no "; ".
        for (const std::string& line : m_Lines) out += (out.empty() ? "" : "; ") + line;
        m_Lines.clear();
        return out;
    }

private:
    std::vector<std::string> m_Lines;
};

// Writes down every layer call; IsTransitionBusy always answers false and leaves no line.
class FakeLayers : public IAdvStageLayers {
public:
    explicit FakeLayers(CallLog& log) : m_Log(log) {}
    void SetLayerImage(int layer, const std::string& file) override {
        m_Log.Add("SetLayerImage", layer, file);
    }
    void ClearLayer(int layer) override { m_Log.Add("ClearLayer", layer); }
    void FillBackground(int32_t value) override { m_Log.Add("FillBackground", value); }
    void ClearCharacters() override { m_Log.Add("ClearCharacters"); }
    void ClearAll() override { m_Log.Add("ClearAll"); }
    void OverlayOn() override { m_Log.Add("OverlayOn"); }
    void OverlayOff() override { m_Log.Add("OverlayOff"); }
    void Transition(int kind, int frames) override { m_Log.Add("Transition", kind, frames); }
    bool IsTransitionBusy() const override { return false; }
    void Reset() override { m_Log.Add("Reset"); }
    void Restore() override { m_Log.Add("Restore"); }

private:
    CallLog& m_Log;
};

// Writes down every sound call; Load reports m_LoadWorks, while IsPlaying and IsLoaded always
// answer false and leave no line.
class FakeSound : public IAdvStageSound {
public:
    explicit FakeSound(CallLog& log) : m_Log(log) {}
    void SetMusicMaster(int32_t v) override { m_Log.Add("SetMusicMaster", v); }
    void SetSoundMaster(int32_t v) override { m_Log.Add("SetSoundMaster", v); }
    void SetVoiceMaster(int32_t v) override { m_Log.Add("SetVoiceMaster", v); }
    bool Load(int ch, const std::string& file) override {
        m_Log.Add("Load", ch, file);
        return m_LoadWorks;
    }
    void Unload(int ch) override { m_Log.Add("Unload", ch); }
    void UnloadMusic() override { m_Log.Add("UnloadMusic"); }
    void UnloadSounds() override { m_Log.Add("UnloadSounds"); }
    void UnloadVoices() override { m_Log.Add("UnloadVoices"); }
    void UnloadAll() override { m_Log.Add("UnloadAll"); }
    void SetVolume(int ch, int32_t v) override { m_Log.Add("SetVolume", ch, v); }
    void SetPan(int ch, int32_t p) override { m_Log.Add("SetPan", ch, p); }
    void Play(int ch, int32_t times) override { m_Log.Add("Play", ch, times); }
    void PlayFadeIn(int ch, int32_t times, int32_t ms) override {
        m_Log.Add("PlayFadeIn", ch, times, ms);
    }
    void Stop(int ch) override { m_Log.Add("Stop", ch); }
    void FadeOut(int ch, int32_t ms) override { m_Log.Add("FadeOut", ch, ms); }
    void StopAll() override { m_Log.Add("StopAll"); }
    void FadeOutAll(int32_t ms) override { m_Log.Add("FadeOutAll", ms); }
    void FadeOutAllKeep(int32_t ms) override { m_Log.Add("FadeOutAllKeep", ms); }
    void FadeVolume(int ch, int32_t v, int32_t ms) override { m_Log.Add("FadeVolume", ch, v, ms); }
    void FadePan(int ch, int32_t p, int32_t ms) override { m_Log.Add("FadePan", ch, p, ms); }
    bool IsPlaying(int) override { return false; }
    bool IsLoaded(int) const override { return false; }
    void Restore() override { m_Log.Add("Restore"); }

    // A test sets this to false to make every Load report failure.
    bool m_LoadWorks = true;

private:
    CallLog& m_Log;
};

// Always active, with no requested scene or flow and run mode 0; every report is written down.
class FakeToolLink : public IScriptToolLink {
public:
    explicit FakeToolLink(CallLog& log) : m_Log(log) {}
    bool IsActive() const override { return true; }
    std::string GetRequestedScene() const override { return {}; }
    std::string GetRequestedFlow() const override { return {}; }
    int32_t GetRunMode() const override { return 0; }
    void ReportSceneFile(const std::string& path) override { m_Log.Add("SceneFile", path); }
    void ReportSceneCommand(int32_t id) override { m_Log.Add("SceneCommand", id); }
    void ReportFlowFile(const std::string& path) override { m_Log.Add("FlowFile", path); }
    void ReportFlowCommand(int32_t id) override { m_Log.Add("FlowCommand", id); }
    void Finish() override { m_Log.Add("Finish"); }

private:
    CallLog& m_Log;
};

// Hands the translators real stores, records and command controls, and writes down every call that
// would touch the stage, sound, message window or flow.
class FakePlayContext : public IAdvPlayContext {
public:
    // The stores are sized before the config entries below are written, so those indexes lie
    // inside the config store.
    FakePlayContext() {
        m_Play.SetIntCount(1000);
        m_Play.SetStrCount(100);
        m_Global.SetIntCount(100);
        m_Global.SetStrCount(30);
        m_Config.SetIntCount(2000);
        m_Config.SetStrCount(100);
        m_Config.Int(1) = 1;  // transitions on
        m_Config.Int(8) = 100;
        for (int i = 9; i <= 12; ++i) m_Config.Int(i) = 100;
    }

    CVariableStore& GetPlayStore() override { return m_Play; }
    CVariableStore& GetGlobalStore() override { return m_Global; }
    CVariableStore& GetConfigStore() override { return m_Config; }
    CChoiceHistory& GetChoiceHistory() override { return m_Choices; }
    CReadRecord& GetReadRecord() override { return m_ReadRecord; }
    // Null until a test assigns a tool link, such as a FakeToolLink sharing m_Log.
    IScriptToolLink* GetScriptToolLink() override { return m_Link; }
    CAdvCommandControl& GetSceneControl() override { return m_SceneControl; }
    CAdvCommandControl& GetFlowControl() override { return m_FlowControl; }
    IAdvStageLayers& GetLayers() override { return m_Layers; }
    IAdvStageSound& GetSound() override { return m_Sound; }
    const CReplayTemplate& GetReplayEnd() const override { return m_ReplayEnd; }
    void SetReplayEndReached() override { m_Log.Add("ReplayEndReached"); }
    void ShowMessage(const std::string& name, const std::string& text) override {
        // Name and text are joined with '|' into one argument, so the log line keeps them together
        // even when either holds a space.
        m_Log.Add("ShowMessage", name + "|" + text);
    }
    void AddBacklog(const std::string& name, const std::string& text, const std::string& voice,
                    int32_t volume, int32_t pan) override {
        // Name, text and voice are joined the same way; volume and pan follow as separate numbers.
        m_Log.Add("AddBacklog", name + "|" + text + "|" + voice, volume, pan);
    }
    void ShowWindow() override { m_Log.Add("ShowWindow"); }
    void HideWindow() override { m_Log.Add("HideWindow"); }
    void ClearMessage() override { m_Log.Add("ClearMessage"); }
    // A fixed rate, so results that depend on it repeat from run to run.
    int GetFps() override { return 60; }
    // Reports m_Skipping, which a test switches on to take the skipping paths.
    bool IsSkipping() override { return m_Skipping; }
    void SetWaitFrames(int32_t frames) override { m_Log.Add("SetWaitFrames", frames); }
    void StartScreenTransition(int kind, int frames) override {
        m_Log.Add("StartScreenTransition", kind, frames);
    }
    void LoadTransitionRule(const std::string& file, int32_t softness) override {
        m_Log.Add("LoadTransitionRule", file, softness);
    }
    void StartShake(int type) override { m_Log.Add("StartShake", type); }
    void StopShake() override { m_Log.Add("StopShake"); }
    void SetSubScene(int id) override { m_Log.Add("SetSubScene", id); }
    void LoadSceneScript(const std::string& path, bool record) override {
        m_Log.Add("LoadSceneScript", path, record);
    }
    void SetFlowAction(FlowAction action, const std::string& file) override {
        // FlowAction is logged as its underlying number.
        m_Log.Add("SetFlowAction", int(action), file);
    }
    void LeaveReplay() override { m_Log.Add("LeaveReplay"); }
    void MarkCgSeen(const std::string& picture) override { m_Log.Add("MarkCgSeen", picture); }
    void MarkMusicHeard(const std::string& file) override { m_Log.Add("MarkMusicHeard", file); }
    void MarkReplayPassed(int32_t category, int32_t key) override {
        m_Log.Add("MarkReplayPassed", category, key);
    }

    // Members are built in declaration order: the log comes before the fakes that hold a reference
    // to it, and each factory comes before the control given its address; destruction runs in
    // reverse, so the controls go before their factories.
    CallLog m_Log;
    CVariableStore m_Play, m_Global, m_Config;
    CChoiceHistory m_Choices{""};
    CReadRecord m_ReadRecord;
    IScriptToolLink* m_Link = nullptr;
    CSceneTranslatorFactory m_SceneFactory{this};
    CFlowTranslatorFactory m_FlowFactory{this};
    // The scene and flow controls each create their translators through their own factory.
    CAdvCommandControl m_SceneControl{&m_SceneFactory};
    CAdvCommandControl m_FlowControl{&m_FlowFactory};
    // Both fakes write to the shared m_Log, so stage, sound and context calls appear in one list
    // in the order they happened.
    FakeLayers m_Layers{m_Log};
    FakeSound m_Sound{m_Log};
    CReplayTemplate m_ReplayEnd;
    bool m_Skipping = false;
};

}  // namespace translator_test
