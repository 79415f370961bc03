// Scene 6, the title menu: ten buttons on three pages over the dimmed title background.
// The main page starts the story, loads, opens the extras page, the configuration or
// quits; the start page (offered once the story has been finished) chooses between the
// first and the second story; the extras page opens the gallery, the scene replay or the
// sound room. Pages fade and slide their buttons in; cancel goes back to the main page.
#pragma once

#include <array>

#include "game/menus/menu_scene.h"
#include "graphics/sprite.h"
#include "graphics/tween.h"
#include "scene/button_group.h"

class CTitleScene : public CMenuScene {
public:
    static constexpr int kButtonCount = 10;
    enum Page { kMainPage, kStartPage, kExtrasPage };

    using CMenuScene::CMenuScene;
    void Init() override;
    int Move() override;
    int Restore() override;

    int GetPage() const { return m_Page; }

private:
    void OnButtonReleased(int id) override;
    void _MakeDimmedCopies();
    void _OpenPage(int page);
    // One frame of the page's fades and slides; true when everything has arrived.
    bool _StepPage();

    std::array<CMenuButton, kButtonCount> m_Buttons;
    CButtonGroup m_Group;
    CSprite m_Logo;
    CSprite m_Strip;
    CSurface m_DimmedLogo;
    CSurface m_DimmedStrip;
    std::array<CQuadTween, kButtonCount> m_SlideX;
    std::array<CQuadTween, kButtonCount> m_SlideY;
    int m_Page = kMainPage;
    bool m_Arrived = false;
};
