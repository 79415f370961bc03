// Scenes 7 to 10, the save and load screen (CSaveLoadScene): twenty slots on five pages of
// four rows. Saving copies the current play into a slot with the time, a thumbnail and a
// comment the player types; loading copies a slot back and enters the play scene. Opened
// from the title (7, 8) over the dimmed title background, from the play scene (9, 10)
// over the stage.
#pragma once

#include <array>
#include <memory>

#include "game/menus/highlight_list.h"
#include "game/menus/menu_scene.h"
#include "game/menus/save_row.h"
#include "game/menus/yes_no_dialog.h"
#include "graphics/sprite.h"
#include "graphics/text_surface.h"
#include "scene/button_group.h"
#include "script/variable_store.h"

class CSaveLoadScene : public CMenuScene {
public:
    static constexpr int kSlots = 20;
    static constexpr int kRows = 4;
    static constexpr int kPages = 5;
    enum State { kIdle, kConfirm, kSave, kComment, kLoad, kLeave };

    // load: the screen starts in load mode; fromTitle: the title's screen (the second flag).
    // The slot stores are read here.
    CSaveLoadScene(CGame* game, bool load, bool fromTitle);
    // Writes the slot stores.
    ~CSaveLoadScene() override;

    void Init() override;
    int Move() override;

    int GetPage() const { return m_Page; }
    int GetState() const { return m_State; }
    const CVariableStore& GetSlot(int k) const { return m_Slots[size_t(k)]; }
    // True while the last save's failure is on show.
    bool IsShowingFailure() const { return m_FailureFrames > 0; }

private:
    void OnButtonPressed(int id) override;
    void OnButtonReleased(int id) override;

    void _MakeBackground();
    void _MakeButtons();
    void _SetMode(bool load);
    void _ShowPage(int page);
    void _DrawPage();
    void _Enter(State state);
    void _StepIdle();
    void _StepConfirm();
    void _StepSave();
    void _StepComment();
    void _StepLoad();
    void _EndComment();
    void _EnableGroup(bool enabled);
    // Shows that the save failed, over the row, for a while.
    void _ShowFailure(int row);
    int _ChosenSlot() const { return m_Page * kRows + m_CommentRow; }

    bool m_Load;
    bool m_FromTitle;
    int m_Page = 0;
    State m_State = kIdle;
    bool m_SlotWasUsed = false;
    bool m_WasComposing = false;
    bool m_AnswerHandled = false;
    bool m_GroupEnabled = true;
    int m_CommentRow = 0;
    int m_WaitFrames = 0;
    int m_FailureFrames = 0;
    std::array<CVariableStore, kSlots> m_Slots;
    std::array<CSaveRow, kRows> m_Rows;
    SSlotPictures m_Pictures;
    CYesNoDialog m_Dialog;
    CSaveHighlightList m_RowList;
    CButtonGroup m_Group;
    std::array<std::unique_ptr<CButton>, 3> m_Actions;
    std::array<std::unique_ptr<CButton>, kPages> m_PageButtons;
    std::array<std::unique_ptr<CButton>, kRows> m_CommentButtons;
    std::array<CSprite, 3> m_Glows;
    CSprite m_Heading;
    CSprite m_Screen;
    CSprite m_Backdrop;
    CTextSurface m_FailureText;
    CSprite m_Failure;
};
