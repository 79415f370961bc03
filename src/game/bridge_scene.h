// Scenes 16, 17, 18 and 20: small steps between the title menu and the play scene. Each
// paints the screen black, waits for a running crossfade to end, then starts its own and
// posts its request: 16 changes to the play scene, 17 calls it, 18 calls it keeping the
// bridge alive, 20 restarts the boot sequence. 17 and 18 end themselves when the play
// scene returns to them, so control goes back to whoever called them.
#pragma once

#include "game/game_scene.h"

class CSceneManager;

class CBridgeScene : public CGameScene {
public:
    static constexpr int kChangeToPlay = 16;
    static constexpr int kCallPlay = 17;
    static constexpr int kCallPlayKeep = 18;
    static constexpr int kRestartBoot = 20;

    static bool IsBridgeId(int id);

    CBridgeScene(CGame* game, CSceneManager& scenes, int id)
        : CGameScene(game), m_Scenes(scenes), m_Id(id) {}

    void Init() override;
    int Move() override;
    void OnReturn(int endedSceneId) override;

private:
    static constexpr int kCrossfadeKind = 1;
    static constexpr int kCrossfadeFrames = 30;

    CSceneManager& m_Scenes;
    int m_Id;
    bool m_Requested = false;
};
