// Scene 5, the opening: the title background at full brightness, the logo and the strip at
// the bottom fade in through a crossfade, then a prompt blinks until the player decides,
// which leads to the title menu through a rule transition. Any input before the prompt
// skips straight to it.
#pragma once

#include "game/menus/menu_scene.h"
#include "graphics/sprite.h"

class COpeningScene : public CMenuScene {
public:
    using CMenuScene::CMenuScene;
    void Init() override;
    int Move() override;

private:
    enum State { kWaitFade, kPause, kReveal, kRevealing, kPrompt, kLeft };

    void _ShowLogo();
    void _BlinkPrompt();

    CSprite m_Logo;
    CSprite m_Strip;
    CSprite m_Prompt;
    int m_State = kWaitFade;
    int m_Counter = 0;
    // The prompt's blink: 0 rising, 1 holding, 2 falling, 3 resting.
    int m_BlinkPhase = 0;
};
