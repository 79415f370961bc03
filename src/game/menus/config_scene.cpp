/*
 * Builds and runs the configuration screen. It starts from a background: the dimmed title picture,
 * or a still copy of the current game screen. Over it sit seven top buttons that slide in, six
 * panels built from the constant layout tables, and the volume bars. Pressing a top button shows
 * its panel alone. Panel presses write settings into the configuration store, refresh what the
 * panel shows and apply the configuration at once. Move drives the screen's states: waiting for
 * the caller's crossfade, sliding in, idle, then sliding out, which ends in ReturnScene.
 */
#include "game/menus/config_scene.h"

#include <algorithm>

#include "game/game.h"
#include "game/menus/menu_pictures.h"
#include "game/play/play_scene.h"
#include "game/scene_ids.h"
#include "platform/log.h"
#include "scene/scene_manager.h"
#include "script/play_variables.h"

namespace {

// What a panel button does.
enum Role {
    kBack,     // leaves the screen, on release
    kChoice,   // sets a setting to its value, on press; shown selected
    kStep,     // a volume minus or plus, on press
    kDisplay,  // a display setting, on press; shown selected
    kAction,   // save, load, title, quit: on release
    kNone,     // a place without a button
};

// One button of a panel's layout. A null picture (role kNone) makes no button but still takes an
// index, so later buttons keep their numbers.
struct SPanelButton {
    const char* picture;
    int32_t x, y;
    Role role;
};

// A panel's heading picture and place, and its buttons in index order. That index is the button's
// number in kChoices and in its id.
struct SPanel {
    const char* heading;
    int32_t x, y;
    std::vector<SPanelButton> buttons;
};

// A setting a choice button writes: configuration number and value.
struct SChoice {
    // Panel and button name a button by its index in that panel's list. Pressing it writes value
    // into configuration number, and the button shows pressed while the stored number equals
    // value.
    int panel, button, number, value;
};

// Layout.
constexpr const char* kScreenButtons[CConfigScene::kScreenButtonCount] = {
    "obj\\i_000_000.bmp", "obj\\i_000_001.bmp", "obj\\i_000_002.bmp", "obj\\i_000_003.bmp",
    "obj\\i_000_004.bmp", "obj\\i_000_005.bmp", "obj\\i_000_006.bmp"};
// Resting places of the screen buttons: buttons 0 to 5 open panel i, and button 6 leaves.
constexpr POINT kScreenHomes[CConfigScene::kScreenButtonCount] = {
    {26, 6}, {138, 3}, {253, 10}, {366, 6}, {476, 8}, {585, 5}, {700, 6}};
constexpr const char* kBackPicture = "obj\\i_002_002.bmp";
constexpr const char* kReturnPicture = "obj\\i_009_000.bmp";
constexpr POINT kReturnPlace{718, 403};
constexpr const char* kSegmentPicture = "obj\\i_004_001.bmp";
constexpr const char* kMinusPicture = "obj\\i_004_002.bmp";
constexpr const char* kPlusPicture = "obj\\i_004_003.bmp";
constexpr int32_t kSegmentGap = 9;

// Indexed by panel number, which is also the screen button that opens it. Panel 1 lists back as
// button 4 before buttons 5 and 6, so those two keep their indices in kChoices.
const SPanel kPanels[CConfigScene::kPanelCount] = {
    {"obj\\i_001_000.bmp",
     255,
     128,
     {{"obj\\i_002_000.bmp", 285, 184, kAction},
      {"obj\\i_002_001.bmp", 285, 228, kAction},
      {kBackPicture, 285, 272, kBack}}},
    {"obj\\i_001_001.bmp",
     255,
     128,
     {{"obj\\i_003_000.bmp", 285, 184, kChoice},
      {"obj\\i_003_001.bmp", 285, 228, kChoice},
      {nullptr, 285, 272, kNone},  // the value 2 is not offered
      {"obj\\i_003_003.bmp", 285, 316, kChoice},
      {kBackPicture, 285, 360, kBack},
      {"obj\\i_003_002.bmp", 288, 274, kChoice},
      {"obj\\i_003_004.bmp", 392, 274, kChoice}}},
    {"obj\\i_001_002.bmp", 169, 128, {}},  // the volume buttons are laid out below
    {"obj\\i_001_003.bmp",
     217,
     128,
     {{"obj\\i_005_000.bmp", 333, 184, kChoice},
      {"obj\\i_005_001.bmp", 409, 184, kChoice},
      {"obj\\i_005_002.bmp", 485, 184, kChoice},
      {"obj\\i_005_000.bmp", 333, 228, kChoice},
      {"obj\\i_005_001.bmp", 409, 228, kChoice},
      {"obj\\i_005_002.bmp", 485, 228, kChoice},
      {"obj\\i_005_003.bmp", 333, 272, kChoice},
      {"obj\\i_005_004.bmp", 466, 272, kChoice},
      {kBackPicture, 247, 316, kBack}}},
    {"obj\\i_001_004.bmp",
     217,
     128,
     {{"obj\\i_006_000.bmp", 333, 184, kDisplay},
      {"obj\\i_006_001.bmp", 447, 184, kDisplay},
      {"obj\\i_006_002.bmp", 333, 228, kDisplay},
      {"obj\\i_006_003.bmp", 385, 228, kDisplay},
      {"obj\\i_006_004.bmp", 437, 228, kDisplay},
      {"obj\\i_006_005.bmp", 333, 272, kChoice},
      {"obj\\i_006_006.bmp", 385, 272, kChoice},
      {"obj\\i_006_005.bmp", 333, 316, kChoice},
      {"obj\\i_006_006.bmp", 385, 316, kChoice},
      {kBackPicture, 247, 360, kBack}}},
    {"obj\\i_001_005.bmp",
     296,
     128,
     {{"obj\\i_007_000.bmp", 326, 184, kAction},
      {"obj\\i_007_001.bmp", 326, 228, kAction},
      {kBackPicture, 326, 272, kBack}}},
};

// The volume panel: seven bars, each with a minus and a plus button (pair k); the bars'
// configuration numbers by pair.
constexpr int kVolumeNumbers[CConfigScene::kBarCount] = {6, 7, 9, 10, 11, 12, 8};
// The volume panel's back button, appended after the fourteen step buttons as button 14.
constexpr POINT kVolumeBack{203, 360};
constexpr int kVolumePanel = 2;
// One press moves a volume by 10, and each bar segment stands for 10, so ten segments cover 0 to
// 100.
constexpr int kVolumeStep = 10;

// Bars sit in two columns, even pairs on the left and odd pairs on the right, with rows 44 apart.
// Pair 3 is at (505, 235) and pair 6 at (280, 323).
POINT BarPlace(int pair) {
    return POINT{280 + 225 * (pair % 2), 191 + 44 * (pair / 2)};
}
// Button b belongs to pair b / 2. Even b is the minus, left of the bar; odd b is the plus, right
// of its segments. Button 3 is pair 1's plus, at 225 + 371 = 596, y 191.
POINT StepButtonPlace(int button) {
    const int pair = button / 2;
    return POINT{225 * (pair % 2) + (button % 2 ? 371 : 261), 44 * (pair / 2) + 191};
}

using namespace play_var;
constexpr int kDisplayMode = CGame::kConfigDisplayMode;

// Searched by panel and button on each press and each refresh. The buttons of one setting share a
// number, so after a press and a refresh only the chosen one shows pressed. The entry for panel 1
// button 2 names the empty place, so no press reaches it and _SetButtonState skips it.
constexpr SChoice kChoices[] = {
    {1, 0, kRightButton, 0},   {1, 1, kRightButton, 1},      {1, 2, kRightButton, 2},
    {1, 3, kRightButton, 3},   {1, 5, kRightButton, 4},      {1, 6, kRightButton, 5},
    {3, 0, kTextSpeed, 0},     {3, 1, kTextSpeed, 1},        {3, 2, kTextSpeed, 2},
    {3, 3, kAutoSpeed, 0},     {3, 4, kAutoSpeed, 1},        {3, 5, kAutoSpeed, 2},
    {3, 6, kSkipReadOnly, 0},  {3, 7, kSkipReadOnly, 1},     {4, 5, kTransitionsOn, 1},
    {4, 6, kTransitionsOn, 0}, {4, 7, kQuitConfirmation, 1}, {4, 8, kQuitConfirmation, 0},
};

// The display panel's buttons: full screen, windowed, then the three depths.
constexpr int kFullScreenButton = 0;
constexpr int kWindowedButton = 1;
// Paired by index with kDepths: button 3 stands for depth 24.
constexpr int kDepthButtons[] = {2, 3, 4};
constexpr int kDepths[] = {16, 24, 32};
constexpr int kDisplayPanel = 4;

// The save and load panel, and the title and quit panel.
constexpr int kSaveLoadPanel = 0;
constexpr int kLeavePanel = 5;
constexpr int kTitleButton = 0;
constexpr int kQuitButton = 1;

// Brightness given to the title background when the screen is called from the title.
constexpr int kBackgroundBrightness = 128;
constexpr int kEnterSteps = -30;  // fast start, slow end
constexpr int kLeaveSteps = 24;
constexpr int kLeaveFadeFrames = 20;
constexpr int kCalledFadeFrames = 20;
constexpr int kTitleFadeFrames = 40;
constexpr int32_t kTitleSoundFadeMs = 400;

// Button ids: the screen buttons, the return button, then the panels' buttons.
constexpr int kScreenId = 0;
// Panel buttons get the id 100 + 100 × panel + index, so id 405 decodes to panel 3, button 5. The
// return button's id, 50, is in neither the screen range nor the panel range.
constexpr int kReturnId = 50;
constexpr int kPanelIdBase = 100;
constexpr int kPanelIdStride = 100;
// The seventh screen button, which leaves instead of opening a panel.
constexpr int kLeaveButton = 6;

int PanelId(int panel, int button) {
    return kPanelIdBase + panel * kPanelIdStride + button;
}

// The volume panel has no layout buttons, so its roles follow the order in which _MakePanels
// appends them: fourteen steps, then back at index 14.
Role RoleOf(int panel, int button) {
    if (panel == kVolumePanel) return button < 2 * CConfigScene::kBarCount ? kStep : kBack;
    return kPanels[panel].buttons[size_t(button)].role;
}

// Choice and display buttons hold their pressed look to show the current selection; every other
// button springs back after a click.
MenuButtonKind KindOf(Role role) {
    return role == kChoice || role == kDisplay ? MenuButtonKind::kHold
                                               : MenuButtonKind::kSpringBack;
}

}  // namespace

void CConfigScene::Init() {
    _MakeBackground();
    // Screen buttons start disabled, and _StepSlide enables them only once the slide-in ends, so
    // none can be clicked while moving. Only the leave button springs back; the six panel buttons
    // hold.
    for (int i = 0; i < kScreenButtonCount; ++i) {
        const MenuButtonKind kind =
            i == kLeaveButton ? MenuButtonKind::kSpringBack : MenuButtonKind::kHold;
        m_ScreenButtons[size_t(i)] =
            NewMenuButton(kind, m_Game, this, kScreenId + i, kScreenButtons[i], kScreenHomes[i].x,
                          kScreenHomes[i].y, 0, kClickSound);
        m_List.Add(m_ScreenButtons[size_t(i)].get(), 30);
        m_Group.Add(m_ScreenButtons[size_t(i)].get(), false);
        m_Group.Disable(m_ScreenButtons[size_t(i)].get());
    }
    // The return button exists only in play while a replay runs, and it ends the replay.
    if (!m_FromTitle && m_Game->GetPlayStore().Int(play_var::kReplayMode) != 0) {
        m_ReturnButton =
            NewMenuButton(MenuButtonKind::kSpringBack, m_Game, this, kReturnId, kReturnPicture,
                          kReturnPlace.x, kReturnPlace.y, 256, kClickSound);
        m_List.Add(m_ReturnButton.get(), 30);
        m_Group.Add(m_ReturnButton.get(), true);
    }
    // Panels are built and then hidden at once, so the screen opens with no panel shown and
    // m_OpenPanel at -1.
    _MakePanels();
    _HidePanels();
}

void CConfigScene::_MakeBackground() {
    if (m_FromTitle) {
        _ShowTitleBackground(kBackgroundBrightness);
        return;
    }
    // A still picture of the game screen as it is now.
    CSurface& screen = m_Game->GetPresenter().GetBackBuffer();
    const SIZE size = screen.GetSize();
    // The sprite is added to the list even when Create fails, just without the copied screen.
    if (m_Still.Create(size.cx, size.cy, screen.GetBpp())) {
        const RECT all{0, 0, size.cx, size.cy};
        m_Still.GetOwnSurface().Blt(&screen, 0, 0, all, all);
    }
    m_List.Add(&m_Still, 0);
}

void CConfigScene::_MakePanels() {
    for (int p = 0; p < kPanelCount; ++p) {
        SPanel& panel = m_Panels[size_t(p)];
        const ::SPanel& layout = kPanels[p];
        // Each panel's own draw list holds its heading and buttons, so the whole panel is hidden
        // or shown in one call.
        PlacePicture(panel.heading, layout.heading, layout.x, layout.y);
        panel.list.Add(&panel.heading, 0);
        // Copied so the volume panel can append its generated buttons without changing the
        // constant table.
        std::vector<SPanelButton> buttons = layout.buttons;
        if (p == kVolumePanel) {
            for (int i = 0; i < 2 * kBarCount; ++i) {
                const POINT at = StepButtonPlace(i);
                buttons.push_back({i % 2 ? kPlusPicture : kMinusPicture, at.x, at.y, kStep});
            }
            buttons.push_back({kBackPicture, kVolumeBack.x, kVolumeBack.y, kBack});
        }
        for (size_t b = 0; b < buttons.size(); ++b) {
            const SPanelButton& button = buttons[b];
            if (!button.picture) {
                // A null entry keeps the index, so later buttons still match the layout and
                // kChoices.
                panel.buttons.push_back(nullptr);
                continue;
            }
            panel.buttons.push_back(NewMenuButton(KindOf(button.role), m_Game, this,
                                                  PanelId(p, int(b)), button.picture, button.x,
                                                  button.y, 256, kClickSound));
            panel.list.Add(panel.buttons.back().get(), 10);
            m_Group.Add(panel.buttons.back().get(), false);
        }
        // Panels draw at 20, between the still at 0 and the screen buttons at 30.
        m_List.Add(&panel.list, 20);
    }
    // Segments go into the volume panel's list so they show and hide with it. Segment k sits 9
    // pixels right of segment k - 1: bar 0 spans x 280 to 361.
    CDrawList& volumes = m_Panels[kVolumePanel].list;
    for (int bar = 0; bar < kBarCount; ++bar) {
        const POINT at = BarPlace(bar);
        for (int k = 0; k < kSegments; ++k) {
            CSprite& segment = m_Bars[size_t(bar)][size_t(k)];
            PlacePicture(segment, kSegmentPicture, at.x + kSegmentGap * k, at.y);
            volumes.Add(&segment, 5);
        }
    }
}

void CConfigScene::_HidePanels() {
    for (SPanel& panel : m_Panels) {
        m_List.SetHidden(&panel.list, true);
        for (auto& button : panel.buttons)
            if (button) m_Group.Disable(button.get());
    }
    m_OpenPanel = -1;
}

void CConfigScene::_ShowPanel(int index) {
    // Hiding every panel first leaves only this panel shown and only its buttons enabled.
    _HidePanels();
    SPanel& panel = m_Panels[size_t(index)];
    KLOG_INFO("panel %d", index);
    m_List.SetHidden(&panel.list, false);
    for (auto& button : panel.buttons)
        if (button) m_Group.Enable(button.get());
    m_OpenPanel = index;
    if (index == kDisplayPanel) {
        // The panel shows the real state, also after a switch made with the window's buttons.
        m_Game->GetConfigStore().Int(kDisplayMode) = m_Game->GetDisplayMode();
    }
    // The panel's states are refreshed from the store each time it opens.
    _ShowChoices(index);
    if (index == kVolumePanel) _ShowBars();
    if (index == kDisplayPanel) _ShowDisplay();
    if (index == kLeavePanel) {
        // Back to the title makes no sense from the title; a running replay ends only
        // through its return button.
        const bool replay = m_Game->GetPlayStore().Int(play_var::kReplayMode) != 0;
        _SetButtonState(kLeavePanel, kTitleButton,
                        m_FromTitle || replay ? CButton::kDisabled : CButton::kNormal);
        _SetButtonState(kLeavePanel, kQuitButton, replay ? CButton::kDisabled : CButton::kNormal);
    }
}

void CConfigScene::_SetButtonState(int panel, int button, int state) {
    CButton* target = m_Panels[size_t(panel)].buttons[size_t(button)].get();
    // A null target is an empty place, such as panel 1's button 2 reached through kChoices.
    if (target) target->SetStateNow(state);
}

void CConfigScene::_ShowChoices(int panel) {
    const CVariableStore& config = m_Game->GetConfigStore();
    for (const SChoice& choice : kChoices) {
        if (choice.panel != panel) continue;
        const bool selected = config.Int(choice.number) == choice.value;
        _SetButtonState(panel, choice.button, selected ? CButton::kPressed : CButton::kNormal);
    }
}

void CConfigScene::_ShowBars() {
    const CVariableStore& config = m_Game->GetConfigStore();
    for (int bar = 0; bar < kBarCount; ++bar) {
        // Segment k shows when the volume is at least 10 × (k + 1), so a volume of 35 lights
        // segments 0 to 2.
        const int value = config.Int(kVolumeNumbers[bar]);
        for (int k = 0; k < kSegments; ++k)
            m_Bars[size_t(bar)][size_t(k)].SetAlpha(value >= kVolumeStep * (k + 1) ? 256 : 0);
    }
}

void CConfigScene::_ChangeVolume(int button) {
    // Button 5 is pair 2's plus, so it raises configuration number 9 by 10. The result is clamped
    // to 0..100: 95 goes to 100, and 5 goes to 0 on a minus.
    const int number = kVolumeNumbers[button / 2];
    const int value = m_Game->GetConfigStore().Int(number);
    _SetSetting(number, std::clamp(value + (button % 2 ? kVolumeStep : -kVolumeStep), 0, 100));
    _ShowBars();
    // The volume takes effect at once, not when the screen is left.
    m_Game->ApplyConfig();
}

// Every change is logged: the log tells what the player set, and scripts driving a real
// window wait for it.
void CConfigScene::_SetSetting(int number, int value) {
    m_Game->GetConfigStore().Int(number) = value;
    KLOG_INFO("setting %d: %d", number, value);
}

void CConfigScene::_PressDisplay(int button) {
    // A mode of -1 means nothing to set, and the press is ignored.
    int mode = -1;
    if (button == kWindowedButton) mode = 0;
    if (button == kFullScreenButton) {
        // Full screen takes the deepest supported depth. If no depth is supported, mode stays -1.
        for (int depth : {32, 24, 16}) {
            if (m_Game->IsDisplayModeSupported(depth)) {
                mode = depth;
                break;
            }
        }
    }
    for (size_t i = 0; i < std::size(kDepthButtons); ++i) {
        // A depth the game does not support leaves mode at -1, so nothing changes.
        if (button == kDepthButtons[i] && m_Game->IsDisplayModeSupported(kDepths[i]))
            mode = kDepths[i];
    }
    if (mode < 0) return;
    // Stored mode 0 is windowed; any other value is a depth.
    _SetSetting(kDisplayMode, mode);
    m_Game->SetDisplayMode(mode);
}

void CConfigScene::_ShowDisplay() {
    // The buttons follow the game's own mode, not the store.
    const int mode = m_Game->GetDisplayMode();
    _SetButtonState(kDisplayPanel, kWindowedButton,
                    mode == 0 ? CButton::kPressed : CButton::kNormal);
    _SetButtonState(kDisplayPanel, kFullScreenButton,
                    mode != 0 ? CButton::kPressed : CButton::kNormal);
    for (size_t i = 0; i < std::size(kDepthButtons); ++i) {
        int state = mode == kDepths[i] ? CButton::kPressed : CButton::kNormal;
        // An unsupported depth is shown disabled even when it matches the mode.
        if (!m_Game->IsDisplayModeSupported(kDepths[i])) state = CButton::kDisabled;
        _SetButtonState(kDisplayPanel, kDepthButtons[i], state);
    }
}

void CConfigScene::OnButtonPressed(int id) {
    if (id >= kScreenId && id < kScreenId + kScreenButtonCount) {
        const int screenButton = id - kScreenId;
        // On press the leave button only hides the panels; leaving waits for its release.
        if (screenButton == kLeaveButton) {
            _HidePanels();
            return;
        }
        // The screen buttons hold their look, so the other five panel buttons are set back to
        // normal, leaving only the chosen one pressed.
        for (int i = 0; i < kLeaveButton; ++i) {
            if (i != screenButton) m_ScreenButtons[size_t(i)]->SetStateNow(CButton::kNormal);
        }
        _ShowPanel(screenButton);
        return;
    }
    if (id >= kPanelIdBase) {
        _PanelPressed((id - kPanelIdBase) / kPanelIdStride, (id - kPanelIdBase) % kPanelIdStride);
    }
}

void CConfigScene::_PanelPressed(int panel, int button) {
    // Only steps, choices and display buttons act on press; back and action buttons wait for
    // release.
    switch (RoleOf(panel, button)) {
        case kStep:
            // _ChangeVolume refreshes the bars and applies the configuration itself, so it skips
            // the shared refresh below.
            _ChangeVolume(button);
            return;
        case kChoice:
            for (const SChoice& choice : kChoices) {
                if (choice.panel == panel && choice.button == button)
                    _SetSetting(choice.number, choice.value);
            }
            break;
        case kDisplay:
            _PressDisplay(button);
            break;
        default:
            return;
    }
    // Refreshing clears the pressed look from the other choices of the same setting. The
    // configuration is then applied at once.
    _ShowChoices(panel);
    if (panel == kDisplayPanel) _ShowDisplay();
    m_Game->ApplyConfig();
}

void CConfigScene::OnButtonReleased(int id) {
    if (id == kScreenId + kLeaveButton) {
        _Leave();
        return;
    }
    if (id == kReturnId) {
        // The replay ends: the play scene, underneath, returns to the screen that started it.
        m_Game->GetPlayStore().Int(play_var::kReplayMode) = 0;
        _Crossfade(kLeaveFadeFrames);
        if (CPlayScene* play = m_Game->GetPlayScene()) {
            play->SetLeaveFlag();
            play->ResetStage();
        }
        _Scenes().ReturnScene();
        return;
    }
    if (id >= kPanelIdBase) {
        _PanelReleased((id - kPanelIdBase) / kPanelIdStride, (id - kPanelIdBase) % kPanelIdStride);
    }
}

void CConfigScene::_PanelReleased(int panel, int button) {
    // The back button of every panel, the volume panel's included, leaves on release.
    if (RoleOf(panel, button) == kBack) {
        _Leave();
        return;
    }
    CSceneManager& scenes = _Scenes();
    if (panel == kSaveLoadPanel) {
        // Save and load use the scene for the title or for play. Button 0 is save, and button 1 is
        // load.
        const int save = m_FromTitle ? kSceneSaveFromTitle : kSceneSaveInPlay;
        const int load = m_FromTitle ? kSceneLoadFromTitle : kSceneLoadInPlay;
        scenes.CallSceneKeep(button == 0 ? save : load);
        _Crossfade(kCalledFadeFrames);
    } else if (panel == kLeavePanel && button == kTitleButton) {
        // A refusal leaves everything as it is.
        if (!m_Game->AskConfirm()) return;
        if (CPlayScene* play = m_Game->GetPlayScene())
            play->GetStageSound().FadeOutAll(kTitleSoundFadeMs);
        // The stack is cleared so nothing returns from the title to the play scene or this screen.
        scenes.ClearStack();
        scenes.ChangeScene(kSceneTitle);
        _Crossfade(kTitleFadeFrames);
    } else if (panel == kLeavePanel && button == kQuitButton) {
        if (m_Game->AskQuit()) m_Game->ForceClose();
    }
}

void CConfigScene::_Leave() {
    for (auto& button : m_ScreenButtons) m_Group.Disable(button.get());
    _HidePanels();
    m_Group.DisableAll();
    // From here Move steps the slide-out, and _StepSlide returns the scene when it ends.
    m_State = kLeaving;
    m_SlideStarted = false;
}

int CConfigScene::Move() {
    // The screen waits until the caller's crossfade ends, then starts the slide-in.
    if (m_State == kWaitingForCaller && !_IsCrossfading()) {
        m_State = kEntering;
        m_SlideStarted = false;
    }
    // Cancel leaves only when idle, so it cannot interrupt a slide.
    if (m_State == kIdle && _CancelPressed()) _Leave();
    const POINT cursor = _Cursor();
    m_Group.HandleMouse(cursor.x, cursor.y, _DecidePressed());
    m_List.Update();
    if (m_State == kEntering || m_State == kLeaving) _StepSlide();
    return 0;
}

// The first call only starts the tweens and sets the starting places, so movement begins on the
// next frame.
void CConfigScene::_StepSlide() {
    if (!m_SlideStarted) {
        m_SlideStarted = true;
        for (int i = 0; i < kScreenButtonCount; ++i) {
            CButton& button = *m_ScreenButtons[size_t(i)];
            // Just off the left edge: the button's right side ends 4 pixels left of x 0.
            const int32_t outside = -(button.GetSize().cx + 4);
            if (m_State == kEntering) {
                m_EnterTweens[size_t(i)].Start(outside, kScreenHomes[i].x, kEnterSteps);
                button.SetPos(outside, kScreenHomes[i].y);
                button.SetAlpha(256);
            } else {
                m_LeaveTweens[size_t(i)].Start(kScreenHomes[i].x, outside, kLeaveSteps);
            }
        }
        return;
    }
    for (int i = 0; i < kScreenButtonCount; ++i) {
        // Both tween kinds are stepped through their shared base, so one loop serves either
        // direction.
        CStepTween& tween = m_State == kEntering
                                ? static_cast<CStepTween&>(m_EnterTweens[size_t(i)])
                                : static_cast<CStepTween&>(m_LeaveTweens[size_t(i)]);
        tween.Next();
        m_ScreenButtons[size_t(i)]->SetPos(tween.GetValue(), kScreenHomes[i].y);
    }
    const bool entering = m_State == kEntering;
    // All tweens of one direction share a step count, so the first one's end stands for all of
    // them.
    if (!(entering ? m_EnterTweens[0].IsAtEnd() : m_LeaveTweens[0].IsAtEnd())) return;
    m_State = kIdle;
    if (entering) {
        for (auto& button : m_ScreenButtons) m_Group.Enable(button.get());
    } else {
        // After the slide-out the scene fades and returns to whatever called it.
        _Crossfade(kLeaveFadeFrames);
        _Scenes().ReturnScene();
    }
}
