// The game's scenes by id (1 to 20). Every scene gets the game object; the play scene (19)
// is the game's own long-lived object, handed out on every request and never deleted here.
#pragma once

#include "scene/scene_factory.h"

class CGame;
class CSceneManager;

class CGameSceneFactory : public ISceneFactory {
public:
    static constexpr int kFirstSceneId = 1;
    static constexpr int kLastSceneId = 20;

    // playScene: the game's play scene (not owned), or null while there is none.
    CGameSceneFactory(CGame* game, CSceneManager& scenes, IScene* playScene);

    IScene* CreateScene(int id) override;
    // Deletes the scene unless it is null or the play scene.
    void DestroyScene(IScene* scene) override;

private:
    CGame* m_Game;
    CSceneManager& m_Scenes;
    IScene* m_PlayScene;
};
