/*
 * Drives the flow script with one Execute call per frame and carries out the go-to or call that
 * the play scene hands back. A call pushes the current flow's file name onto a stack kept in the
 * play store, indexed by the call depth. _EndOfFlow pops that stack, or ends the story when the
 * depth is 0. After every Move, the current flow id is written back to the store.
 */
#include "game/play/flow_runner.h"

#include "game/game.h"
#include "game/play/play_scene.h"
#include "script/play_variables.h"
#include "script/variable_store.h"

namespace {

constexpr int kRestartScene = 20;  // the bridge back to the boot sequence
constexpr int kEndFadeFrames = 30;
constexpr int kCrossfade = 1;

}  // namespace

void CFlowRunner::Init() {
    m_Play.GetView().Invalidate();
}

// Redrawing only marks the whole view dirty; Draw then draws the dirty parts to the game's draw
// target.
int CFlowRunner::Redraw() {
    Init();
    return 0;
}

int CFlowRunner::Draw() {
    m_Play.GetView().DrawDirty(m_Play.GetGame().GetDrawTarget());
    return 0;
}

int CFlowRunner::Move() {
    CAdvCommandControl& flow = m_Play.GetFlowControl();
    CVariableStore& play = m_Play.GetPlayStore();
    uint32_t last = 0;
    if (flow.Execute(last)) {
        std::string file;
        switch (m_Play.TakeFlowAction(file)) {
            case IAdvPlayContext::kGotoFlow:
                m_Play.LoadFlow(file, true);
                break;
            case IAdvPlayContext::kCallFlow:
                // At depth 0 the caller's name goes into the first stack slot and the depth
                // becomes 1. Returning at depth 1 reads that slot back and sets the depth to 0.
                play.Str(play_var::kCallStack + play.Int(play_var::kCallDepth)) =
                    flow.GetFileName();
                play.Int(play_var::kCallDepth) += 1;
                m_Play.LoadFlow(file, true);
                break;
            case IAdvPlayContext::kNoAction:
                break;
        }
    } else {
        _EndOfFlow();
    }
    play.Int(play_var::kFlowId) = int32_t(flow.GetCurrentId());
    m_Play.GetView().Update();
    return 0;
}

void CFlowRunner::_EndOfFlow() {
    CVariableStore& play = m_Play.GetPlayStore();
    const int32_t depth = play.Int(play_var::kCallDepth);
    if (depth > 0) {
        // Back in the calling flow, which starts again from its start marker.
        const std::string caller = play.Str(play_var::kCallStack + depth - 1);
        play.Int(play_var::kCallDepth) = depth - 1;
        m_Play.LoadFlow(caller, true);
        return;
    }
    // A tool run that reports it has finished stops here, before the stage, the store and the
    // scene stack are reset.
    if (m_Play.FinishToolRun()) return;
    // The story is over.
    CGame& game = m_Play.GetGame();
    m_Play.ResetStage();
    play.Reset();
    m_Play.GetSubScenes().EndAllScenes();
    game.GetSceneManager().ClearStack();
    game.GetSceneManager().ChangeScene(kRestartScene);
    m_Play.StartScreenTransition(kCrossfade, kEndFadeFrames);
}
