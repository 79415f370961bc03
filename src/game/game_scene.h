// Base of the game's scenes: a scene with the game object it reaches every service through.
// The scene factory hands the game to each scene it creates.
#pragma once

#include "scene/scene.h"

class CGame;

class CGameScene : public CScene {
public:
    explicit CGameScene(CGame* game) : m_Game(game) {}

protected:
    CGame* m_Game;
};
