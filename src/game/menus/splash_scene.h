// The two splash screens of the boot sequence. Each shows one picture for a while, fades it
// in and out, lets a click or a key cut the wait short and then returns to the boot scene.
//   scene 3, the first: its picture fades in over a black box by its own alpha;
//   scene 2, the second: it enters and leaves through screen crossfades from and to black.
#pragma once

#include "game/menus/menu_scene.h"
#include "graphics/box_object.h"
#include "graphics/sprite.h"
#include "graphics/tween.h"

// What both splash screens share: the picture and the hold that input cuts short.
class CSplashScene : public CMenuScene {
protected:
    using CMenuScene::CMenuScene;
    // Loads the picture at (0, 0) with the alpha and adds it to the list.
    void _ShowPicture(const char* name, int alpha);
    // Enters the state with its frame counter.
    void _Enter(int state, int counter);
    // Counts the hold down; true when it is over or decide or cancel cut it short.
    bool _HoldOver();

    CSprite m_Picture;
    int m_State = 0;
    int m_Counter = 0;
};

class CFirstSplashScene : public CSplashScene {
public:
    using CSplashScene::CSplashScene;
    void Init() override;
    int Move() override;

private:
    // Starts the alpha tween and enters the state that steps it.
    void _StartFade(int from, int to, int frames, int state);
    // Steps the running fade; true when it has ended.
    bool _StepFade();

    CBoxObject m_Black;
    CLinearTween m_Fade;
};

class CSecondSplashScene : public CSplashScene {
public:
    using CSplashScene::CSplashScene;
    void Init() override;
    int Move() override;
};
