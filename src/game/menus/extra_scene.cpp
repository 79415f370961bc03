/*
 * Runs the extras screen: a background picture, fourteen bottom buttons, six blank page pictures,
 * three glows, and one thumbnail panel, either CCgPanel or CReplayPanel. Category and page presses
 * are passed to the panel. A press on the other panel's button only records a pending mode. Move
 * carries out the switch once the current panel is neither moving nor busy and no old panel is
 * still closing. The old panel stays drawn in m_Closing until it reports closed. While the panel
 * is busy it takes all input and draws above everything.
 */
#include "game/menus/extra_scene.h"

#include "game/game.h"
#include "game/menus/cg_panel.h"
#include "game/menus/menu_pictures.h"
#include "game/menus/replay_panel.h"
#include "platform/log.h"
#include "scene/scene_manager.h"

namespace {

struct SButton {
    const char* picture;
    int32_t x, y;
};

// Layout.
constexpr const char* kScreenPicture = "obj\\e_003_000.bmp";
// Ids are also indices into m_Buttons: categories 0 to 4, pages 5 to 10, gallery 11, replay 12 and
// back 13, which fills kButtonCount's fourteen.
constexpr int kCategoryButton = 0;  // 0..4
constexpr int kPageButton = 5;      // 5..10
constexpr int kGalleryButton = 11;
constexpr int kReplayButton = 12;
constexpr int kBackButton = 13;
constexpr SButton kCategoryButtons[CThumbnailPanel::kCategories] = {
    {"obj\\e_003_001.bmp", 240, 545},
    {"obj\\e_003_002.bmp", 292, 545},
    {"obj\\e_003_003.bmp", 344, 545},
    {"obj\\e_003_004.bmp", 396, 545},
    {"obj\\e_003_005.bmp", 448, 545}};
// One picture holds the six page buttons side by side, five looks each.
constexpr const char* kPagePicture = "obj\\e_003_006.bmp";
// A single column of looks, shown at a page place beyond the panel's page count.
constexpr const char* kBlankPagePicture = "obj\\e_003_007.bmp";
constexpr int32_t kPageX = 504;
// Page button p sits at x 504 + 28 × p, so page 5 is at 644.
constexpr int32_t kPageStep = 28;
constexpr int32_t kPageY = 560;
constexpr SButton kGalleryButtonLayout{"obj\\e_003_011.bmp", 598, 545};
constexpr SButton kReplayButtonLayout{"obj\\e_003_012.bmp", 650, 545};
constexpr SButton kBackButtonLayout{"obj\\d_003_008.bmp", 738, 545};
// Glow g lights while the mouse is over the gallery, replay or back button respectively; Move
// pairs them.
constexpr SButton kGlows[3] = {{"obj\\e_006_000.bmp", 224, 512},
                               {"obj\\e_006_001.bmp", 224, 512},
                               {"obj\\e_006_002.bmp", 290, 512}};

constexpr int kLeaveFadeFrames = 20;

// Drawing order: the screen, the panel, the glows, the buttons; a busy panel above them all.
constexpr int kPanelPriority = 10;
constexpr int kBusyPanelPriority = 100;

}  // namespace

void CExtraScene::Init() {
    PlacePicture(m_Screen, kScreenPicture, 0, 0);
    m_List.Add(&m_Screen, 0);
    _MakeButtons();
    // The panel is opened before category 0 is selected, because selecting goes through m_Panel.
    _OpenPanel(m_StartsOnGallery ? kGallery : kReplay);
    _SelectCategory(0);
}

void CExtraScene::_MakeButtons() {
    auto make = [&](int id, MenuButtonKind kind, const SButton& button) {
        m_Buttons[size_t(id)] = NewMenuButton(kind, m_Game, this, id, button.picture, button.x,
                                              button.y, 256, kClickSound);
        m_List.Add(m_Buttons[size_t(id)].get(), 30);
        m_Group.Add(m_Buttons[size_t(id)].get(), false);
    };
    for (int c = 0; c < CThumbnailPanel::kCategories; ++c)
        make(kCategoryButton + c, MenuButtonKind::kHold, kCategoryButtons[c]);
    for (int p = 0; p < kPageButtons; ++p) {
        const SButton place{kPagePicture, kPageX + kPageStep * p, kPageY};
        make(kPageButton + p, MenuButtonKind::kHold, place);
        // Page button p shows column p of the shared picture.
        CButton& button = *m_Buttons[size_t(kPageButton + p)];
        // The picture is cut into six columns and one row per state; state s of page p uses column
        // p, row s.
        button.GetSprite().SetCells(kPageButtons, CButton::kStateCount);
        for (int state = 0; state < CButton::kStateCount; ++state)
            button.SetStateCell(state, p, state);
        button.SetStateNow(CButton::kNormal);
    }
    make(kGalleryButton, MenuButtonKind::kHold, kGalleryButtonLayout);
    make(kReplayButton, MenuButtonKind::kHold, kReplayButtonLayout);
    make(kBackButton, MenuButtonKind::kSpringBack, kBackButtonLayout);
    for (int p = 0; p < kPageButtons; ++p) {
        CButton& blank = m_BlankPages[size_t(p)];
        // A failed load is only logged, and the blank is still placed and listed.
        if (!blank.LoadImage(kBlankPagePicture, 1, CButton::kStateCount))
            KLOG_WARN("cannot load %s", kBlankPagePicture);
        blank.SetPos(kPageX + kPageStep * p, kPageY);
        blank.SetStateNow(CButton::kDisabled);
        // Drawn at 29, just under the page button at the same place.
        m_List.Add(&blank, 29);
    }
    for (int g = 0; g < 3; ++g) {
        PlacePicture(m_Glows[size_t(g)], kGlows[g].picture, kGlows[g].x, kGlows[g].y, 0);
        m_List.Add(&m_Glows[size_t(g)], 25);
    }
}

void CExtraScene::_OpenPanel(int mode) {
    if (m_Panel) {
        m_Panel->Close();
        // The old panel keeps drawing while it leaves, and Move removes it once IsClosed. Move
        // opens a panel only when m_Closing is empty, so at most one panel is closing at a time.
        m_Closing = std::move(m_Panel);
    }
    if (mode == kGallery)
        m_Panel = std::make_unique<CCgPanel>(m_Game);
    else
        m_Panel = std::make_unique<CReplayPanel>(m_Game);
    m_Panel->Init();
    m_List.Add(m_Panel.get(), kPanelPriority);
    m_Mode = m_PanelMode = mode;
}

void CExtraScene::_SelectCategory(int category) {
    m_Category = category;
    // A newly chosen category always starts on page 0.
    m_Page = 0;
    m_Panel->SelectCategory(category);
    _ShowPageButtons();
    _ShowSelection();
}

void CExtraScene::_SelectPage(int page) {
    m_Page = page;
    m_Panel->ShowPage(page);
    _ShowSelection();
}

void CExtraScene::_ShowPageButtons() {
    // At most six page buttons: with a page count of 8, only pages 0 to 5 can be chosen.
    const int count = std::min(m_Panel->GetPageCount(), kPageButtons);
    for (int p = 0; p < kPageButtons; ++p) {
        CButton* button = m_Buttons[size_t(kPageButton + p)].get();
        const bool offered = p < count;
        m_List.SetHidden(button, !offered);
        // Each place shows either its page button or its blank, never both.
        m_List.SetHidden(&m_BlankPages[size_t(p)], offered);
        if (offered)
            m_Group.Enable(button);
        else
            m_Group.Disable(button);
    }
}

void CExtraScene::_ShowSelection() {
    // Hold buttons keep their look, so every selection button is set each time. While m_Mode is
    // kChanging, neither the gallery nor the replay button shows pressed.
    auto select = [&](int id, bool selected) {
        m_Buttons[size_t(id)]->SetStateNow(selected ? CButton::kPressed : CButton::kNormal);
    };
    for (int c = 0; c < CThumbnailPanel::kCategories; ++c)
        select(kCategoryButton + c, c == m_Category);
    for (int p = 0; p < kPageButtons; ++p) select(kPageButton + p, p == m_Page);
    select(kGalleryButton, m_Mode == kGallery);
    select(kReplayButton, m_Mode == kReplay);
}

void CExtraScene::OnButtonPressed(int id) {
    if (id >= kCategoryButton && id < kCategoryButton + CThumbnailPanel::kCategories) {
        _SelectCategory(id - kCategoryButton);
    } else if (id >= kPageButton && id < kPageButton + kPageButtons) {
        _SelectPage(id - kPageButton);
    } else if (id == kGalleryButton || id == kReplayButton) {
        const int mode = id == kGalleryButton ? kGallery : kReplay;
        if (mode == m_PanelMode) {
            // The panel already shown stays as it is; a change asked for before is called off.
            m_PendingMode = kChanging;
            m_Mode = m_PanelMode;
            _ShowSelection();
        } else {
            // The switch waits for Move; until then m_Mode is kChanging.
            m_PendingMode = mode;
            m_Mode = kChanging;
        }
    }
}

void CExtraScene::OnButtonReleased(int id) {
    if (id == kBackButton) _Leave();
}

void CExtraScene::_Leave() {
    _Crossfade(kLeaveFadeFrames);
    _Scenes().ReturnScene();
}

int CExtraScene::Move() {
    const POINT cursor = _Cursor();
    const bool decide = _DecidePressed();
    const bool cancel = _CancelPressed();
    // A panel change waits until the old panel has no page moving and nothing on view.
    if (m_PendingMode != kChanging && !m_Panel->IsMoving() && !m_Panel->IsBusy() && !m_Closing) {
        const int mode = m_PendingMode;
        m_PendingMode = kChanging;
        _OpenPanel(mode);
        // The new panel gets the same category on page 0, which also refreshes the page buttons
        // and the selection.
        _SelectCategory(m_Category);
    }
    if (m_Panel->IsBusy()) {
        // The panel has taken the input: the buttons rest and cancel is the panel's. What
        // it shows then (the viewer) covers the whole screen, buttons included.
        m_Group.DisableAll();
        m_List.SetPriority(m_Panel.get(), kBusyPanelPriority);
        m_Panel->HandleInput(cursor.x, cursor.y, decide, cancel);
        // Page buttons are shown again after EnableAll, so those beyond the page count are
        // disabled once more.
        if (!m_Panel->IsBusy()) {
            m_List.SetPriority(m_Panel.get(), kPanelPriority);
            m_Group.EnableAll();
            _ShowPageButtons();
        }
    } else if (cancel) {
        _Leave();
    } else {
        m_Group.HandleMouse(cursor.x, cursor.y, decide);
        // The panel receives decide but never cancel here.
        m_Panel->HandleInput(cursor.x, cursor.y, decide, false);
    }
    // Once the old panel has finished leaving, it is taken out of the draw list and freed.
    if (m_Closing && m_Closing->IsClosed()) {
        m_List.Remove(m_Closing.get());
        m_Closing.reset();
    }
    const int glowing[3] = {kGalleryButton, kReplayButton, kBackButton};
    for (int g = 0; g < 3; ++g)
        StepGlow(m_Glows[size_t(g)], m_Group.IsMouseOver(m_Buttons[size_t(glowing[g])].get()));
    m_List.Update();
    return 0;
}
