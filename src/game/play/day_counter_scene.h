// CDayCounterScene: sub-scene 4, the interlude that counts the story's days. On a plain
// background the day number L(61), one higher at every visit, fades in, stays for five
// seconds (a click or skipping cuts it short), the screen fades to black and the flow goes on.
#pragma once

#include <array>

#include "game/play/play_sub_scenes.h"
#include "graphics/sprite.h"
#include "graphics/tween.h"

class CDayCounterScene : public CPlaySubScene {
public:
    explicit CDayCounterScene(CPlayScene& play) : CPlaySubScene(play) {}

    void Init() override;
    int Move() override;

    int GetState() const { return m_State; }
    int GetShownDay() const { return m_ShownDay; }

private:
    void _SetNumberAlpha(int alpha);

    int m_State = 0;
    int m_Frames = 0;
    int m_ShownDay = 0;
    CSprite m_Background;
    CSprite m_Overlay;
    std::array<CSprite, 3> m_Number;  // tens, ones, suffix
    CLinearTween m_Curve;
};
