// Scenes 11 and 12, the extras screen (CExtraScene), on its CG gallery or its scene replay
// panel. Buttons along the bottom choose the category (five), the page (up to six) and the
// panel; the back button (or cancel) returns. Switching panels keeps the category: the new
// panel snakes its first page in while the old one leaves.
#pragma once

#include <array>
#include <memory>

#include "game/menus/menu_scene.h"
#include "game/menus/thumbnail_panel.h"
#include "graphics/sprite.h"
#include "scene/button_group.h"

class CExtraScene : public CMenuScene {
public:
    static constexpr int kButtonCount = 14;
    static constexpr int kPageButtons = 6;
    enum Mode { kChanging = 0, kGallery = 1, kReplay = 2 };

    CExtraScene(CGame* game, bool gallery) : CMenuScene(game), m_StartsOnGallery(gallery) {}

    void Init() override;
    int Move() override;

    int GetMode() const { return m_Mode; }
    CThumbnailPanel* GetPanel() const { return m_Panel.get(); }

private:
    void OnButtonPressed(int id) override;
    void OnButtonReleased(int id) override;

    void _MakeButtons();
    void _OpenPanel(int mode);
    void _SelectCategory(int category);
    void _SelectPage(int page);
    // Page buttons for the panel's page count; the places beyond it show a blank button.
    void _ShowPageButtons();
    void _ShowSelection();
    void _Leave();

    bool m_StartsOnGallery;
    int m_Mode = kChanging;
    int m_Category = 0;
    int m_Page = 0;
    int m_PanelMode = kChanging;    // the mode of the panel shown (or being shown)
    int m_PendingMode = kChanging;  // a panel change waiting for the old panel to settle
    std::unique_ptr<CThumbnailPanel> m_Panel;
    std::unique_ptr<CThumbnailPanel> m_Closing;
    CSprite m_Screen;
    CButtonGroup m_Group;
    std::array<std::unique_ptr<CButton>, kButtonCount> m_Buttons;
    std::array<CButton, kPageButtons> m_BlankPages;
    std::array<CSprite, 3> m_Glows;
};
