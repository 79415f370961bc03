/*
 * Runs the save and load screen as a state machine. Move calls one _Step function for the current
 * m_State, and _Enter does the work of entering a state. The constructor reads the twenty slot
 * stores and the destructor writes them back. _DrawPage shows four of them through the CSaveRow
 * rows and registers the chosen rows in m_RowList. A save goes kIdle, kConfirm, kSave, then
 * kComment (only when the slot was empty), then back to kIdle. A load goes kIdle, kLoad, kLeave
 * and changes to the play scene once the crossfade has ended. Buttons report by id: actions 0 to
 * 2, pages 10 to 14, comment buttons 20 to 23.
 */
#include "game/menus/save_load_scene.h"

#include <algorithm>

#include "game/game.h"
#include "game/game_stores.h"
#include "game/menus/slot_writer.h"
#include "game/play/play_scene.h"
#include "game/scene_ids.h"
#include "platform/log.h"
#include "platform/text/encoding.h"
#include "platform/virtual_keys.h"
#include "scene/scene_manager.h"
#include "script/play_variables.h"

namespace {

// An action button's picture and top-left position.
struct SButton {
    const char* picture;
    int32_t x, y;
};

// Layout.
constexpr const char* kSaveHeading = "obj\\d_001_000.bmp";
constexpr const char* kLoadHeading = "obj\\d_001_001.bmp";
constexpr POINT kHeadingPlace{292, 32};
constexpr const char* kScreenPicture = "obj\\d_006_000.bmp";
constexpr POINT kScreenPlace{0, 8};
enum Action { kSaveMode, kLoadMode, kBack };
constexpr SButton kActions[3] = {{"obj\\d_003_006.bmp", 738, 434},
                                 {"obj\\d_003_007.bmp", 738, 480},
                                 {"obj\\d_003_008.bmp", 738, 545}};
constexpr const char* kGlowFormat = "obj\\d_011_%03d.bmp";
constexpr POINT kGlowPlace{729, 390};
constexpr const char* kPageFormat = "obj\\d_003_%03d.bmp";  // 1..5
constexpr int32_t kPageX = 696;
constexpr int32_t kPageY = 67;
constexpr int32_t kPageStep = 34;
constexpr int32_t kPageClipX = 711;  // other page buttons show right of 711 + 2j
constexpr const char* kCommentPicture = "obj\\d_003_000.bmp";
constexpr int32_t kCommentX = 590;
constexpr int32_t kCommentY = 126;
constexpr int32_t kRowX = 96;
constexpr int32_t kRowY = 79;
constexpr int32_t kRowStep = 126;

// Passed to _ShowTitleBackground when the screen is opened from the title.
constexpr int kBackgroundBrightness = 128;
constexpr int kStageAlpha = 128;
constexpr int32_t kLoadSoundFadeMs = 200;
constexpr int kModeFadeFrames = 15;
constexpr int kLeaveFadeFrames = 20;
constexpr int kLoadFadeFrames = 30;
constexpr int kOverwrittenWaitFrames = 6;  // a tenth of a second before input returns
constexpr int kFailureFrames = 180;
constexpr POINT kFailurePlace{265, 40};  // relative to the row's top
constexpr int32_t kFailureHeight = 20;

// Button ids.
constexpr int kActionId = 0;
// Page ids run 10 to 14 and comment ids 20 to 23. The handlers subtract the base to get the page
// or row. Action ids 0 to 2 equal the Action values, so OnButtonReleased can switch on id -
// kActionId.
constexpr int kPageId = 10;
constexpr int kCommentId = 20;

}  // namespace

CSaveLoadScene::CSaveLoadScene(CGame* game, bool load, bool fromTitle)
    : CMenuScene(game), m_Load(load), m_FromTitle(fromTitle), m_Dialog(game) {
    for (int k = 0; k < kSlots; ++k) {
        CVariableStore& slot = m_Slots[size_t(k)];
        // The name and the counts are set before Load reads the file into the store.
        slot.SetFileName(CSlotWriter::SlotFile(k));
        slot.SetIntCount(CGameStores::kPlayNumbers);
        slot.SetStrCount(CGameStores::kPlayTexts);
        // A slot without a file, or a damaged one (kept aside), shows as an empty row.
        (void)slot.Load();
    }
}

CSaveLoadScene::~CSaveLoadScene() {
    // All twenty stores are written, changed or not; the results are not checked.
    for (CVariableStore& slot : m_Slots) slot.Save();
}

void CSaveLoadScene::Init() {
    _MakeBackground();
    PlacePicture(m_Screen, kScreenPicture, kScreenPlace.x, kScreenPlace.y);
    m_List.Add(&m_Screen, 5);
    m_List.Add(&m_Heading, 6);
    // The shared pictures must be loaded before the rows show anything.
    m_Pictures.Load();
    for (int r = 0; r < kRows; ++r) {
        m_Rows[size_t(r)].Init(r);
        m_List.Add(&m_Rows[size_t(r)], 10);
    }
    m_RowList.Init();
    m_List.Add(&m_RowList, 8);
    // _ShowPage and _SetMode come after _MakeButtons because they set the page and action buttons'
    // states. Both call _DrawPage, which needs the rows and pictures set up above.
    _MakeButtons();
    m_List.Add(&m_Dialog, 100);
    m_FailureText.GetFontStyle().SetFace(0);
    m_FailureText.GetFontStyle().SetHeight(kFailureHeight);
    m_FailureText.GetFontStyle().SetTextColor(MakeColorRef(255, 112, 112));
    m_List.Add(&m_Failure, 90);
    m_List.SetHidden(&m_Failure, true);
    // The page holding the last saved slot. Slot 9 gives 9 / 4 = page 2 (slots 8 to 11); _ShowPage
    // clamps any value outside 0 to 4.
    _ShowPage(m_Game->GetConfigStore().Int(play_var::kLastSlot) / kRows);
    _SetMode(m_Load);
}

void CSaveLoadScene::_MakeBackground() {
    if (m_FromTitle) {
        _ShowTitleBackground(kBackgroundBrightness);
        return;
    }
    // Over the play: the stage's picture at half strength on black.
    const SIZE size = m_Game->GetPresenter().GetBackBuffer().GetSize();
    // If the backdrop cannot be created it is still added to the list below. Without a play scene
    // the backdrop stays plain black.
    if (m_Backdrop.Create(size.cx, size.cy)) {
        CSurface& backdrop = m_Backdrop.GetOwnSurface();
        backdrop.Fill(0);
        CSurface stage;
        CPlayScene* play = m_Game->GetPlayScene();
        if (play && stage.Create(size.cx, size.cy)) {
            play->GetStageLayers().GetCompositor().DrawPicture(&stage);
            const RECT all{0, 0, size.cx, size.cy};
            // The stage is drawn onto the black backdrop with alpha kStageAlpha.
            backdrop.Blt(&stage, 0, 0, all, all, kStageAlpha);
        }
    }
    m_List.Add(&m_Backdrop, 0);
}

void CSaveLoadScene::_MakeButtons() {
    auto add = [&](std::unique_ptr<CButton>& button, bool exclusive) {
        m_List.Add(button.get(), 30);
        // The action buttons are added as exclusive; the page and comment buttons are not.
        m_Group.Add(button.get(), exclusive);
    };
    for (int i = 0; i < 3; ++i) {
        m_Actions[size_t(i)] =
            NewMenuButton(MenuButtonKind::kSpringBack, m_Game, this, kActionId + i,
                          kActions[i].picture, kActions[i].x, kActions[i].y, 256, kBothSounds);
        add(m_Actions[size_t(i)], true);
        // All three glows share one place; Move passes StepGlow whether each one's action is
        // hovered.
        PlacePicture(m_Glows[size_t(i)], NumberedName(kGlowFormat, i), kGlowPlace.x, kGlowPlace.y,
                     0);
        m_List.Add(&m_Glows[size_t(i)], 25);
    }
    for (int p = 0; p < kPages; ++p) {
        m_PageButtons[size_t(p)] = NewMenuButton(MenuButtonKind::kHold, m_Game, this, kPageId + p,
                                                 NumberedName(kPageFormat, p + 1), kPageX,
                                                 kPageY + kPageStep * p, 256, kHoverSound);
        add(m_PageButtons[size_t(p)], false);
    }
    for (int r = 0; r < kRows; ++r) {
        m_CommentButtons[size_t(r)] =
            NewMenuButton(MenuButtonKind::kHold, m_Game, this, kCommentId + r, kCommentPicture,
                          kCommentX, kCommentY + kRowStep * r, 256, kHoverSound);
        add(m_CommentButtons[size_t(r)], false);
    }
}

void CSaveLoadScene::_SetMode(bool load) {
    m_Load = load;
    PlacePicture(m_Heading, load ? kLoadHeading : kSaveHeading, kHeadingPlace.x, kHeadingPlace.y);
    if (m_FromTitle) {
        // From the title neither mode can be switched. Otherwise the button for the current mode
        // is disabled and the other one enabled.
        m_Actions[kSaveMode]->SetStateNow(CButton::kDisabled);
        m_Actions[kLoadMode]->SetStateNow(CButton::kDisabled);
    } else {
        m_Actions[kSaveMode]->SetStateNow(load ? CButton::kNormal : CButton::kDisabled);
        m_Actions[kLoadMode]->SetStateNow(load ? CButton::kDisabled : CButton::kNormal);
    }
    // The page is redrawn because the mode decides whether empty rows can be chosen.
    _DrawPage();
    _Crossfade(kModeFadeFrames);
}

void CSaveLoadScene::_ShowPage(int page) {
    // For example, a last slot of 25 would ask for page 6, which becomes 4; a negative page
    // becomes 0.
    m_Page = std::clamp(page, 0, kPages - 1);
    for (int p = 0; p < kPages; ++p) {
        CButton& button = *m_PageButtons[size_t(p)];
        button.SetStateNow(p == m_Page ? CButton::kPressed : CButton::kNormal);
        if (p == m_Page)
            button.SetClip(0, 0, 800, 600);
        else
            button.SetClip(kPageClipX + 2 * p, 0, 800, 600);
    }
    _DrawPage();
    // Clears any row choice left from the previous page.
    m_RowList.ClearChoice();
}

void CSaveLoadScene::_DrawPage() {
    const int32_t last = m_Game->GetConfigStore().Int(play_var::kLastSlot);
    m_RowList.ClearRows();
    for (int r = 0; r < kRows; ++r) {
        // Slot index from page and row: page 2, row 3 is slot 11, shown as number 12.
        const int k = m_Page * kRows + r;
        const CVariableStore& slot = m_Slots[size_t(k)];
        const bool used = slot.Int(play_var::kLoadedSave) != 0;
        m_Rows[size_t(r)].Show(slot, k, last == k, m_Pictures);
        m_CommentButtons[size_t(r)]->SetStateNow(used ? CButton::kNormal : CButton::kDisabled);
        if (m_Load && !used)
            m_RowList.AddRow(CHighlightList::kUnreachable, CHighlightList::kUnreachable);
        else
            m_RowList.AddRow(kRowX, kRowY + kRowStep * r);
    }
}

void CSaveLoadScene::_EnableGroup(bool enabled) {
    // _StepIdle checks m_GroupEnabled before acting on a chosen row.
    m_GroupEnabled = enabled;
    if (enabled)
        m_Group.EnableAll();
    else
        m_Group.DisableAll();
}

void CSaveLoadScene::OnButtonPressed(int id) {
    // Page buttons act on press. Comment buttons act on press only while idle, so typing cannot
    // start during a save or a load.
    if (id >= kPageId && id < kPageId + kPages) {
        _ShowPage(id - kPageId);
    } else if (id >= kCommentId && id < kCommentId + kRows && m_State == kIdle) {
        m_CommentRow = id - kCommentId;
        _Enter(kComment);
    }
}

void CSaveLoadScene::OnButtonReleased(int id) {
    switch (id - kActionId) {
        case kSaveMode:
            _SetMode(false);
            break;
        case kLoadMode:
            _SetMode(true);
            break;
        case kBack:
            // The crossfade is started before the scene returns.
            _Crossfade(kLeaveFadeFrames);
            _Scenes().ReturnScene();
            break;
    }
}

void CSaveLoadScene::_Enter(State state) {
    // The state is set first, so a nested _Enter (kConfirm into kSave or kIdle) leaves its own
    // state in place.
    m_State = state;
    switch (state) {
        case kIdle:
            m_RowList.ClearChoice();
            m_SlotWasUsed = false;
            break;
        case kConfirm: {
            // m_CommentRow also holds the row being saved, so _ChosenSlot names the slot for the
            // rest of the save.
            m_CommentRow = m_RowList.GetChosenRow();
            m_SlotWasUsed = m_Slots[size_t(_ChosenSlot())].Int(play_var::kLoadedSave) != 0;
            m_AnswerHandled = false;
            // There is no question when the slot is empty or the config's kQuitConfirmation is 0.
            if (!m_SlotWasUsed || m_Game->GetConfigStore().Int(play_var::kQuitConfirmation) == 0) {
                _Enter(kSave);
            } else if (m_Dialog.Open(CYesNoDialog::kOverwrite)) {
                m_Dialog.Show();
                // The group stays disabled while the question is up. It is re-enabled by
                // _StepConfirm on "no", or by _StepSave after the save.
                _EnableGroup(false);
            } else {
                // Without its pictures the question could never be answered: nothing is
                // overwritten.
                KLOG_ERROR("the overwrite question cannot be shown; the slot is kept");
                _Enter(kIdle);
            }
            break;
        }
        case kSave: {
            const int k = _ChosenSlot();
            if (!CSlotWriter::Save(*m_Game, m_Slots[size_t(k)], k)) {
                _ShowFailure(m_CommentRow);
                // Setting the flag makes _StepSave take the waiting path instead of opening the
                // comment.
                m_SlotWasUsed = true;  // back to idle at once, no comment
            }
            // The wait is only counted down when the slot was already used. A save into an empty
            // slot goes straight to the comment on the next Move.
            m_WaitFrames = kOverwrittenWaitFrames;
            break;
        }
        case kComment:
            m_WasComposing = false;
            _EnableGroup(false);
            m_Rows[size_t(m_CommentRow)].GetComment().Activate();
            KLOG_INFO("typing the comment of slot %d", _ChosenSlot() + 1);
            // The comment button stays pressed while typing; _EndComment sets it back to normal.
            m_CommentButtons[size_t(m_CommentRow)]->SetStateNow(CButton::kPressed);
            break;
        case kLoad: {
            _EnableGroup(false);
            m_Game->GetSceneManager().Draw();
            // The fade runs for kLoadFadeFrames, and the stage's sounds fade over
            // kLoadSoundFadeMs.
            m_Game->GetScreenTransition().Start(kCrossfadeKind, kLoadFadeFrames);
            if (CPlayScene* play = m_Game->GetPlayScene())
                play->GetStageSound().FadeOutAll(kLoadSoundFadeMs);
            const int k = m_Page * kRows + m_RowList.GetChosenRow();
            // The slot's store replaces the play store wholesale before the play scene is entered.
            m_Game->GetPlayStore() = m_Slots[size_t(k)];
            // The state moves on at once; Move runs _StepLoad for both kLoad and kLeave.
            m_State = kLeave;
            break;
        }
        case kLeave:
            break;
    }
}

void CSaveLoadScene::_ShowFailure(int row) {
    // Converted to Shift-JIS once, on the first failure, and kept for later ones.
    static const std::string text = platform::Utf8ToSjis("セーブできませんでした");
    if (m_FailureText.Render(text, 6)) {
        m_Failure.Attach(&m_FailureText);
        // For row 2 the text stands at y 79 + 1 + 252 + 40 = 372.
        m_Failure.SetPos(kFailurePlace.x, kRowY + 1 + kRowStep * row + kFailurePlace.y);
        m_List.SetHidden(&m_Failure, false);
    }
    // The countdown is set even when rendering failed, so IsShowingFailure reports it regardless.
    m_FailureFrames = kFailureFrames;
}

int CSaveLoadScene::Move() {
    switch (m_State) {
        case kIdle:
            _StepIdle();
            break;
        case kConfirm:
            _StepConfirm();
            break;
        case kSave:
            _StepSave();
            break;
        case kComment:
            _StepComment();
            break;
        case kLoad:
        case kLeave:
            _StepLoad();
            break;
    }
    // Counts down only while positive and hides the text on reaching zero: 180 Moves after
    // _ShowFailure.
    if (m_FailureFrames > 0 && --m_FailureFrames == 0) m_List.SetHidden(&m_Failure, true);
    int hovered = -1;
    // At most one glow lights: the first hovered action in order.
    for (int i = 0; i < 3 && hovered < 0; ++i)
        if (m_Group.IsMouseOver(m_Actions[size_t(i)].get())) hovered = i;
    for (int i = 0; i < 3; ++i) StepGlow(m_Glows[size_t(i)], i == hovered);
    m_List.Update();
    return 0;
}

void CSaveLoadScene::_StepIdle() {
    const bool crossfading = _IsCrossfading();
    // Cancel is ignored during a crossfade.
    if (_CancelPressed() && !crossfading) {
        _Scenes().ReturnScene();
        _Crossfade(kLeaveFadeFrames);
        return;
    }
    const POINT cursor = _Cursor();
    const bool decide = _DecidePressed();
    // Rows take the decide press only outside a crossfade, but the buttons always take it.
    m_RowList.HandleMouse(cursor.x, cursor.y, decide && !crossfading);
    m_Group.HandleMouse(cursor.x, cursor.y, decide);
    // A button handler may already have changed the state, for example a comment press entering
    // kComment. A row chosen while the group is disabled is not acted on.
    if (m_State != kIdle || !m_GroupEnabled || !m_RowList.IsChosen()) return;
    for (auto& button : m_CommentButtons)
        if (button->IsPressedState()) return;
    _Enter(m_Load ? kLoad : kConfirm);
}

void CSaveLoadScene::_StepConfirm() {
    // The dialog is closed once, on the first answered frame. Nothing is acted on until its phase
    // is back to kHidden.
    if (m_Dialog.IsAnswered() && !m_AnswerHandled) {
        m_AnswerHandled = true;
        m_Dialog.Close();
    }
    if (!m_AnswerHandled || m_Dialog.GetPhase() != CYesNoDialog::kHidden) return;
    if (m_Dialog.IsDeclined()) {
        _Enter(kIdle);
        _EnableGroup(true);
    } else {
        _Enter(kSave);
    }
}

void CSaveLoadScene::_StepSave() {
    // The page is redrawn each frame of the save, so the row shows the new data and the failure.
    _DrawPage();
    if (!m_SlotWasUsed) {
        _Enter(kComment);
        return;
    }
    // With 6 wait frames the count reaches 0 on the sixth call; input returns then.
    if (--m_WaitFrames > 0) return;
    _EnableGroup(true);
    const POINT cursor = _Cursor();
    // Settle takes the cursor's position as the rows are re-enabled.
    m_RowList.Settle(cursor.x, cursor.y);
    _Enter(kIdle);
}

void CSaveLoadScene::_StepComment() {
    CImeInputField& field = m_Rows[size_t(m_CommentRow)].GetComment();
    // While the IME composes, the frame only records that it did.
    if (field.IsComposing()) {
        m_WasComposing = true;
        return;
    }
    // An Enter on the first frame after composing commits the IME text, so it does not also end
    // the comment. m_WasComposing is cleared below on the frame after.
    const bool enter = m_Game->GetKeyboard().IsPressed(VK_RETURN) && !m_WasComposing;
    if (_DecidePressed() || _CancelPressed() || enter) {
        _EndComment();
        return;
    }
    m_WasComposing = false;
}

void CSaveLoadScene::_EndComment() {
    CImeInputField& field = m_Rows[size_t(m_CommentRow)].GetComment();
    m_CommentButtons[size_t(m_CommentRow)]->SetStateNow(CButton::kNormal);
    field.Deactivate();
    CVariableStore& slot = m_Slots[size_t(_ChosenSlot())];
    // Only the slot's file is written; the thumbnail is untouched. On failure the text stays in
    // the store and the destructor writes it again.
    slot.Str(play_var::kComment) = field.GetText();
    if (slot.Save())
        KLOG_INFO("comment of slot %d kept", _ChosenSlot() + 1);
    else
        _ShowFailure(m_CommentRow);
    _EnableGroup(true);
    const POINT cursor = _Cursor();
    m_RowList.Settle(cursor.x, cursor.y);
    _Enter(kIdle);
}

void CSaveLoadScene::_StepLoad() {
    // Waits until the load crossfade has ended.
    if (_IsCrossfading()) return;
    CSceneManager& scenes = _Scenes();
    // The scene stack is cleared, so the scene this screen was opened over is not returned to.
    scenes.ClearStack();
    scenes.ChangeScene(kScenePlay);
    _Crossfade(kLoadFadeFrames);
    // Going back to kIdle stops the next Move from changing scene again.
    m_State = kIdle;
}
