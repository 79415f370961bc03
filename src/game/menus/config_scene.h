// Scenes 14 and 15, the configuration screen, from the title (14) or from the play scene
// (15, which stays alive underneath). Seven buttons slide in along the top: six open a panel
// each (save and load; the right mouse button; volumes; text, auto and skip; display;
// title and quit), the seventh leaves. Every setting is written into the configuration
// store and applied at once.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "game/menus/menu_scene.h"
#include "graphics/sprite.h"
#include "graphics/tween.h"
#include "scene/button_group.h"

class CConfigScene : public CMenuScene {
public:
    static constexpr int kPanelCount = 6;
    static constexpr int kScreenButtonCount = 7;
    static constexpr int kBarCount = 7;
    static constexpr int kSegments = 10;

    CConfigScene(CGame* game, bool fromTitle) : CMenuScene(game), m_FromTitle(fromTitle) {}

    void Init() override;
    int Move() override;

    // The panel shown (-1 for none) and the screen's state (0 idle, 1 entering, 2 leaving).
    int GetOpenPanel() const { return m_OpenPanel; }
    int GetState() const { return m_State; }

private:
    enum State { kIdle = 0, kEntering = 1, kLeaving = 2, kWaitingForCaller = 3 };

    struct SPanel {
        CSprite heading;
        CDrawList list;
        std::vector<std::unique_ptr<CButton>> buttons;  // null where a button has no picture
    };

    void OnButtonPressed(int id) override;
    void OnButtonReleased(int id) override;

    void _MakeBackground();
    void _MakePanels();
    void _ShowPanel(int panel);
    void _HidePanels();
    // Starts the slide-out that ends the screen.
    void _Leave();
    // One frame of the slide-in or the slide-out.
    void _StepSlide();

    void _PanelPressed(int panel, int button);
    void _PanelReleased(int panel, int button);
    // Shows the selected choice of every setting on the panel.
    void _ShowChoices(int panel);
    void _ChangeVolume(int button);
    void _SetSetting(int number, int value);
    void _ShowBars();
    void _PressDisplay(int button);
    void _ShowDisplay();
    void _SetButtonState(int panel, int button, int state);

    bool m_FromTitle;
    CButtonGroup m_Group;
    CSprite m_Still;
    std::array<std::unique_ptr<CButton>, kScreenButtonCount> m_ScreenButtons;
    std::unique_ptr<CButton> m_ReturnButton;
    std::array<SPanel, kPanelCount> m_Panels;
    std::array<std::array<CSprite, kSegments>, kBarCount> m_Bars;
    std::array<CQuadTween, kScreenButtonCount> m_EnterTweens;
    std::array<CSineTween, kScreenButtonCount> m_LeaveTweens;
    int m_State = kWaitingForCaller;
    bool m_SlideStarted = false;
    int m_OpenPanel = -1;
};
