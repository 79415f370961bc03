/*
 * Runs the choice sub-scene. Init reads the option count and the option texts from the play store,
 * lays out the panel, adds a label for each reachable option and a row in the highlight list for
 * every option, and shows the frame. Move gives each frame's input to one branch, in a fixed
 * order: backlog paging, leaving the backlog, showing a hidden window, cancel, and last the rows
 * following the mouse. A chosen row goes to _Pick, which writes the picked option and the choice
 * history and hands control back to the flow runner. From then on m_Picked stops all input
 * handling until the switch takes effect.
 */
#include "game/play/choice_scene.h"

#include <algorithm>

#include "game/game.h"
#include "game/play/play_scene.h"
#include "platform/log.h"
#include "script/choice_history.h"
#include "script/play_variables.h"
#include "script/variable_store.h"

namespace {

// Configuration 14: cancel hides the window.
constexpr int32_t kRightHidesWindow = 0;

// The panel behind the options: one picture for three options, one for four, one otherwise.
constexpr const char* kPanelFor3 = "obj\\h_000_002.bmp";
constexpr const char* kPanelFor4 = "obj\\h_000_003.bmp";
constexpr const char* kPanelOther = "obj\\h_000_001.bmp";
constexpr POINT kPanelPos{140, 131};
// Option i: its text at (158, 149 + 38 i), its row at (156, 151 + 38 i).
constexpr POINT kTextPos{158, 149};
constexpr POINT kRowPos{156, 151};
constexpr int32_t kRowStep = 38;
constexpr int32_t kTextHeight = 22;
constexpr COLORREF kTextColor = 0xFFFFFF;

constexpr int kPickFadeFrames = 30;
constexpr int kCrossfade = 1;

// Stand-in highlights: a row's size, two greys.
constexpr SIZE kRowSize{488, 36};
constexpr COLORVALUE kHoverColor = 0x606060;
constexpr COLORVALUE kChosenColor = 0x909090;

enum Priority { kViewPriority = 0, kPanelPriority = 10, kRowsPriority = 20, kTextPriority = 30 };

}  // namespace

// Lets the base list build its highlights first. Then each of the hover and chosen pictures that
// is still invalid is replaced with a flat grey 488 by 36 picture, so a row has a highlight to
// draw even without the panel's pictures.
void CChoiceRows::_MakeHighlights() {
    CHighlightList::_MakeHighlights();
    for (auto [picture, color] : {std::pair{&m_Hover, kHoverColor}, {&m_Chosen, kChosenColor}}) {
        if (picture->IsValid()) continue;
        KLOG_WARN("a highlight picture is missing; the rows show a plain one");
        picture->Create(kRowSize.cx, kRowSize.cy, color, 0, false);
    }
}

CChoiceScene::CChoiceScene(CPlayScene& play)
    : CPlaySubScene(play),
      m_Options{CTextLabel(kTextHeight, kTextColor), CTextLabel(kTextHeight, kTextColor),
                CTextLabel(kTextHeight, kTextColor), CTextLabel(kTextHeight, kTextColor),
                CTextLabel(kTextHeight, kTextColor)} {}

void CChoiceScene::Init() {
    CVariableStore& play = m_Play.GetPlayStore();
    m_Play.GetStageLayers().Transition(0, 0);
    // The stored count is kept in 0..5. A count of 7 gives five options; a negative count gives 0
    // and takes the early exit below.
    m_Count = std::clamp(play.Int(play_var::kOptionCount), 0, kMaxOptions);
    m_Hovered = -1;
    m_List.Add(&m_Play.GetView(), kViewPriority);
    m_Play.GetView().Invalidate();
    if (m_Count == 0) {
        // Nothing to offer (a save from a broken script): the first option counts as picked.
        KLOG_WARN("a choice without options; the flow goes on");
        play.Int(play_var::kPickedOption) = 0;
        m_Picked = true;
        m_Play.SetSubScene(IAdvPlayContext::kFlowRunner);
        return;
    }
    // A picture that cannot be loaded is logged by the loader; the options show without it.
    (void)m_Panel.Load(m_Count == 3 ? kPanelFor3 : m_Count == 4 ? kPanelFor4 : kPanelOther);
    // Three options take kPanelFor3 and four take kPanelFor4; one, two or five take kPanelOther.
    // Each is placed at (140, 131).
    m_Panel.SetPos(kPanelPos.x, kPanelPos.y);
    m_List.Add(&m_Panel, kPanelPriority);
    play.Int(play_var::kWindowShown) = 1;
    m_Play.GetFrame().Show();

    m_Rows.Init();
    const bool replay = play.Int(play_var::kReplayMode) != 0;
    const uint32_t choiceId = uint32_t(play.Int(play_var::kChoiceId));
    // Every option gets a row, reachable or not, so row i stays option i. GetChosenRow can then
    // serve directly as the option number and as the offset into the option texts. Only reachable
    // options get a label; the fifth (i = 4) sits at y = 301.
    for (int i = 0; i < m_Count; ++i) {
        const std::string& text = play.Str(play_var::kOptionText + i);
        CTextLabel& label = m_Options[size_t(i)];
        if (replay && !m_Play.GetChoiceHistory().Contains(choiceId, text)) {
            // Never picked before: out of reach during a replay.
            m_Rows.AddRow(CHighlightList::kUnreachable, CHighlightList::kUnreachable);
            continue;
        }
        label.SetText(text, kTextPos.x, kTextPos.y + kRowStep * i);
        m_List.Add(&label, kTextPriority);
        m_Rows.AddRow(kRowPos.x, kRowPos.y + kRowStep * i);
    }
    // The rows are added after the labels, with priority 20, between the panel's 10 and the
    // labels' 30.
    m_List.Add(&m_Rows, kRowsPriority);
    KLOG_INFO("a choice of %d options", m_Count);
}

// Hides or shows the panel, the rows and all five labels, together with the play scene's frame and
// message text. While m_Hidden is set, Move skips paging and row handling until decide or cancel
// shows the window again.
void CChoiceScene::_SetHidden(bool hidden) {
    m_Hidden = hidden;
    m_List.SetHidden(&m_Panel, hidden);
    m_List.SetHidden(&m_Rows, hidden);
    for (CTextLabel& label : m_Options) m_List.SetHidden(&label, hidden);
    if (hidden) {
        m_Play.GetFrame().Hide();
        m_Play.GetMessageBox().HideText();
    } else {
        m_Play.GetFrame().Show();
        m_Play.GetMessageBox().ShowText();
    }
}

int CChoiceScene::Move() {
    CGame& game = m_Play.GetGame();
    const bool decide = game.IsDecidePressed();
    const bool cancel = game.IsCancelPressed();
    const int wheel = game.GetMouse().GetWheel();
    const POINT cursor = game.GetMouse().GetCursorPos();
    const bool viewing = m_Play.GetBacklog().IsViewing();
    const bool crossfading = game.GetScreenTransition().IsActive();
    // Only the first matching branch runs each frame. While the window is shown, a negative wheel
    // value always pages the backlog; a positive one pages only while the backlog is being viewed.
    if (m_Picked) {
        // Waiting for the switch to the flow.
    } else if (!m_Hidden && (wheel < 0 || (wheel > 0 && viewing))) {
        m_Play.PageWheel(wheel);
    } else if (viewing && cancel) {
        m_Play.LeaveBacklog();
    } else if (m_Hidden) {
        if (decide || cancel) _SetHidden(false);
    } else if (cancel && !crossfading) {
        if (m_Play.GetConfigStore().Int(play_var::kRightButton) == kRightHidesWindow) {
            _SetHidden(true);
        } else {
            m_Play.OpenCancelMenu(true);
        }
    } else if (!viewing) {
        // Rows follow the mouse only outside the backlog. The hovered option's text is passed to
        // NotifyFocus only when the hovered row changes, and never for -1 (nothing hovered).
        m_Rows.HandleMouse(cursor.x, cursor.y, decide);
        if (m_Rows.GetHoveredRow() != m_Hovered) {
            m_Hovered = m_Rows.GetHoveredRow();
            if (m_Hovered >= 0)
                game.NotifyFocus(m_Play.GetPlayStore().Str(play_var::kOptionText + m_Hovered));
        }
        if (m_Rows.IsChosen()) _Pick(m_Rows.GetChosenRow());
    }
    // The object list is updated on every frame, including after a pick, while m_Picked holds off
    // all input.
    m_List.Update();
    return 0;
}

// The option is stored before the sub-scene switch. It is then added to the history under the
// current choice id, so a later replay offers it.
void CChoiceScene::_Pick(int option) {
    m_Picked = true;
    KLOG_INFO("option %d picked", option);
    m_Play.PlayClick();
    // The picture with the chosen row is where the crossfade starts.
    Draw();
    m_Play.StartScreenTransition(kCrossfade, kPickFadeFrames);
    CVariableStore& play = m_Play.GetPlayStore();
    play.Int(play_var::kPickedOption) = option;
    m_Play.SetSubScene(IAdvPlayContext::kFlowRunner);
    m_Play.GetChoiceHistory().Add(uint32_t(play.Int(play_var::kChoiceId)),
                                  play.Str(play_var::kOptionText + option));
}
