// Scene 1, the boot sequence: calls the first splash screen (3), then the second (2), each
// keeping this scene alive, and then changes to the opening screen (5) through a crossfade.
#pragma once

#include "game/game_scene.h"

class CSceneManager;

class CBootScene : public CGameScene {
public:
    static constexpr int kFirstSplashId = 3;
    static constexpr int kSecondSplashId = 2;
    static constexpr int kOpeningId = 5;
    static constexpr int kCrossfadeKind = 1;
    static constexpr int kOpeningFadeFrames = 70;

    CBootScene(CGame* game, CSceneManager& scenes) : CGameScene(game), m_Scenes(scenes) {}

    void Init() override { _Step(); }
    int Move() override {
        _Step();
        return 0;
    }

private:
    void _Step();

    CSceneManager& m_Scenes;
    int m_Counter = 0;
};
