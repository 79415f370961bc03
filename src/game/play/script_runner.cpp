/*
 * Runs the play scene's main sub-scene: each Move reads the player's input, settles it in a fixed
 * order of precedence, and only when nothing else claims the frame advances the message window or
 * executes the scene script. Frame buttons come first, then backlog paging, leaving skip mode, the
 * cancel menu and hiding the window; while the backlog is viewed or the window is hidden, the
 * script stays paused. Wait frames, the typing message and the auto counter hold the script back
 * until they run out or are cut short. Draw shows the play view directly, or composes it off
 * screen while the shake moves it.
 */
#include "game/play/script_runner.h"

#include <algorithm>
#include <iterator>

#include "game/game.h"
#include "game/play/play_scene.h"
#include "script/play_variables.h"
#include "script/replay_template.h"
#include "script/script_tool_link.h"
#include "script/variable_store.h"

namespace {

// Configuration 14: cancel hides the window.
constexpr int32_t kRightHidesWindow = 0;

// The menu button's call of scene 15 is covered by a transition of kind 1 lasting these 20 frames.
constexpr int kMenuFadeFrames = 20;
constexpr int kCrossfade = 1;
constexpr int kVoice = IAdvStageSound::kVoiceChannel;

constexpr int kConfigScene = 15;  // the frame's menu button

}  // namespace

CScriptRunner::CScriptRunner(CPlayScene& play) : m_Play(play) {}

void CScriptRunner::Init() {
    ResetAutoDelay();
    m_Play.GetView().Invalidate();
}

int CScriptRunner::Redraw() {
    Init();
    return 0;
}

// Sets the frames auto mode waits once the text is fully shown: with a 30-long text on screen,
// speed 0 gives 2*30+240 = 300 and speed 1 gives 30+60 = 90; with no message shown, 120 or 60; any
// other speed setting gives 0, so only the voice holds auto back.
void CScriptRunner::ResetAutoDelay() {
    const CVariableStore& config = m_Play.GetConfigStore();
    CMessageBox& box = m_Play.GetMessageBox();
    box.SetTextSpeed(config.Int(play_var::kTextSpeed));
    const int32_t length = int32_t(box.GetText().size());
    const bool shown = box.IsActive();
    switch (config.Int(play_var::kAutoSpeed)) {
        case 0:
            m_AutoCounter = shown ? 2 * length + 240 : 120;
            break;
        case 1:
            m_AutoCounter = shown ? length + 60 : 60;
            break;
        default:
            m_AutoCounter = 0;
            break;
    }
}

bool CScriptRunner::_InReplay() {
    return m_Play.GetPlayStore().Int(play_var::kReplayMode) != 0;
}

bool CScriptRunner::_IsCrossfading() {
    return m_Play.GetGame().GetScreenTransition().IsActive();
}

void CScriptRunner::_StopVoice() {
    m_Play.GetStageSound().Stop(kVoice);
}

int CScriptRunner::Move() {
    _Step();
    // Whatever the step did, the pictures the script is about to show load meanwhile.
    m_Play.PrefetchPictures();
    m_Play.GetView().Update();
    return 0;
}

void CScriptRunner::_Step() {
    CGame& game = m_Play.GetGame();
    CVariableStore& play = m_Play.GetPlayStore();
    CWindowFrame& frame = m_Play.GetFrame();
    const bool decide = game.IsDecidePressed();
    const bool cancel = game.IsCancelPressed();
    const int wheel = game.GetMouse().GetWheel();
    const POINT cursor = game.GetMouse().GetCursorPos();
    const bool onButton = frame.HitTest(cursor.x, cursor.y);
    const bool viewing = m_Play.GetBacklog().IsViewing();
    // The shake advances every frame, whatever input the rest of the step handles.
    m_Shake.Step();

    // A pressed frame button consumes the whole frame; a newly hovered button's label goes to
    // NotifyFocus.
    if (!m_WindowHidden) {
        const int pressed = frame.HandleMouse(cursor.x, cursor.y, game.IsDecideDown());
        if (const int hovered = frame.TakeNewHover(); hovered >= 0)
            game.NotifyFocus(CWindowFrame::GetLabel(hovered));
        if (pressed >= 0) {
            _OnButton(pressed);
            return;
        }
    }
    if (!m_WindowHidden && frame.IsShown()) {
        // Wheel back always pages, opening the backlog if needed; wheel forward pages only while
        // viewing, otherwise it falls through and later advances the text like a click.
        if (wheel < 0 || (wheel > 0 && viewing)) return m_Play.PageWheel(wheel);
        if (viewing && (cancel || (decide && !onButton))) return m_Play.LeaveBacklog();
    }
    // While skipping, a click or cancel only switches skip off; it neither advances text nor opens
    // a menu.
    if (play.Int(play_var::kSkipMode) != 0 && ((decide && !onButton) || cancel) &&
        !m_WindowHidden && !viewing) {
        play.Int(play_var::kSkipMode) = 0;
        m_Play.RefreshButtons();
        return;
    }
    // If OpenCancelMenu returns false, the cancel can still hide the window further down.
    if (cancel && !m_WindowHidden && !_IsCrossfading() && m_Play.OpenCancelMenu(false)) return;
    // While the window is hidden the script is paused, and decide or cancel only bring the window
    // back.
    if (m_WindowHidden) {
        if (decide || cancel) _ShowWindow();
        return;
    }
    if (cancel && m_Play.GetConfigStore().Int(play_var::kRightButton) == kRightHidesWindow &&
        !_IsCrossfading()) {
        return _HideWindow();
    }
    // Paging the backlog keeps the script where it is.
    if (viewing) return;

    const bool click = decide && !onButton;
    const bool skipping = m_Play.IsSkipping();
    // Skipping or a click cancels the scene's wait; otherwise a wait of 3 holds three frames and
    // lets the fourth through.
    int32_t& wait = m_Play.WaitFrames();
    if (skipping || click) {
        wait = 0;
    } else if (wait > 0) {
        --wait;
        return;
    }

    CMessageBox& box = m_Play.GetMessageBox();
    // While the text is still appearing, input only completes it; taking it away needs another
    // input on a later frame.
    if (box.IsShowing()) {
        if (skipping || click || wheel > 0) box.ShowAll();
    } else if (box.IsActive()) {
        const bool autoMode = play.Int(play_var::kAutoMode) != 0;
        // The auto counter runs down only in auto mode and not while skipping, and auto advance
        // also waits for the voice channel to fall silent.
        if (!skipping && autoMode) m_AutoCounter = std::max(0, m_AutoCounter - 1);
        const bool autoReady =
            autoMode && !m_Play.GetStageSound().IsPlaying(kVoice) && m_AutoCounter == 0;
        if (skipping || click || wheel > 0 || autoReady) _TakeMessageAway();
    }
    // The script runs only once no message waits in the window, which can be the same frame it was
    // taken away.
    if (box.IsActive()) return;

    // In replay mode a reached replay end hands control to the flow runner; otherwise the passed
    // point is settled and the script continues this frame.
    if (m_ReplayEndReached) {
        m_ReplayEndReached = false;
        if (_InReplay()) return m_Play.SetSubScene(IAdvPlayContext::kFlowRunner);
        SettlePassedReplayPoint(m_Play);
    }

    uint32_t last = uint32_t(play.Int(play_var::kSceneId));
    // Execute may change the scene id through the reference; true means the script still runs, and
    // the new id is kept in the play store.
    if (m_Play.GetSceneControl().Execute(last)) {
        play.Int(play_var::kSceneId) = int32_t(last);
        return;
    }
    // The scene script has ended.
    m_Play.GetReadRecord().Mark(last);
    // The id Execute left is marked as read; a tool link in run mode 0 may then finish the run,
    // and otherwise the flow runner takes over.
    IScriptToolLink* link = m_Play.GetScriptToolLink();
    if (link && link->IsActive() && link->GetRunMode() == 0 && m_Play.FinishToolRun()) return;
    m_Play.SetSubScene(IAdvPlayContext::kFlowRunner);
}

void CScriptRunner::_TakeMessageAway() {
    CMessageBox& box = m_Play.GetMessageBox();
    box.ClearMessage();
    box.Update();
    _StopVoice();
    // Runs after the clear, so the button states are computed from the emptied window.
    m_Play.RefreshButtons();
}

void CScriptRunner::_HideWindow() {
    // With the flag set, _Step no longer handles the frame's mouse, and the frame leaves the view.
    m_WindowHidden = true;
    m_Play.GetView().Remove(&m_Play.GetFrame());
    m_Play.GetMessageBox().HideText();
}

void CScriptRunner::_ShowWindow() {
    m_WindowHidden = false;
    m_Play.GetView().Add(&m_Play.GetFrame(), CPlayScene::kFramePriority);
    m_Play.GetMessageBox().ShowText();
}

// Every button plays the click and ends with a button refresh; auto and skip take the frame's own
// selection state as the new mode.
void CScriptRunner::_OnButton(int button) {
    m_Play.PlayClick();
    CVariableStore& play = m_Play.GetPlayStore();
    CWindowFrame& frame = m_Play.GetFrame();
    switch (button) {
        case CWindowFrame::kMenu:
            // The voice stops before scene 15 is called through CallSceneKeep.
            _StopVoice();
            m_Play.GetGame().GetSceneManager().CallSceneKeep(kConfigScene);
            m_Play.StartScreenTransition(kCrossfade, kMenuFadeFrames);
            break;
        case CWindowFrame::kVoiceReplay:
            m_Play.ReplayVoice();
            break;
        case CWindowFrame::kAuto:
            play.Int(play_var::kAutoMode) = frame.IsSelected(CWindowFrame::kAuto) ? 1 : 0;
            break;
        case CWindowFrame::kSkip:
            play.Int(play_var::kSkipMode) = frame.IsSelected(CWindowFrame::kSkip) ? 1 : 0;
            break;
        case CWindowFrame::kPageForward:
            // Page buttons go through PageWheel with one step, so each page is drawn and presented
            // at once, as with the wheel.
            m_Play.PageWheel(1);
            break;
        case CWindowFrame::kPageBack:
            m_Play.PageWheel(-1);
            break;
        case CWindowFrame::kHideWindow:
            _HideWindow();
            break;
        default:
            break;
    }
    m_Play.RefreshButtons();
}

int CScriptRunner::Draw() {
    CSurface* target = m_Play.GetGame().GetDrawTarget();
    CDrawList& view = m_Play.GetView();
    const POINT offset = m_Shake.GetOffset();
    const bool shaken = offset.x != 0 || offset.y != 0;
    // With no shake now or last frame only dirty parts are drawn; the frame after a shake ends
    // still composes whole at offset 0, covering the black edges.
    if (!shaken && !m_WasShaken) {
        view.DrawDirty(target);
        return 0;
    }
    // Shaking moves the whole picture: compose it whole, then place it at the offset over
    // black.
    const SIZE size = target->GetSize();
    // The composing surface is made on first use and again whenever the target's size changes.
    if (m_Shaken.GetSize() != size) {
        m_Shaken.SetAutoRestore(false);
        (void)m_Shaken.Create(size.cx, size.cy);  // a failure is logged
    }
    // Invalidating first makes DrawDirty paint the whole view into the surface on every shaken
    // frame.
    view.Invalidate();
    view.DrawDirty(&m_Shaken);
    const RECT whole{0, 0, size.cx, size.cy};
    // The target is cleared first so the strip the shifted picture leaves uncovered shows no stale
    // pixels.
    target->Fill(0);
    target->Blt(&m_Shaken, offset.x, offset.y, whole, whole, 256);
    m_WasShaken = shaken;
    return 0;
}
