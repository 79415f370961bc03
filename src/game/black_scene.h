// Stands in for a screen that is not built yet: paints the frame black and never switches.
// The scene factory's table marks each id still served by it; the real scene replaces it
// there.
#pragma once

#include "game/game_scene.h"

class CBlackScene : public CGameScene {
public:
    using CGameScene::CGameScene;

    void Init() override { _Paint(); }
    int Redraw() override {
        _Paint();
        return 0;
    }
    int Restore() override {
        _Paint();
        return 0;
    }

private:
    void _Paint();
};
