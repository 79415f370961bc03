// Stands in for a screen that is not built yet: shows nothing (the frame stays black) and
// never switches. The scene factory's table marks each id still served by it; the real
// scene replaces it there.
#pragma once

#include "game/game_scene.h"

class CBlackScene : public CGameScene {
public:
    using CGameScene::CGameScene;
};
