#include "game/game_scene_factory.h"

#include "game/black_scene.h"
#include "game/boot_scene.h"
#include "game/bridge_scene.h"
#include "game/game.h"
#include "game/menus/movie_scene.h"
#include "platform/log.h"

CGameSceneFactory::CGameSceneFactory(CGame* game, CSceneManager& scenes, IScene* playScene)
    : m_Game(game), m_Scenes(scenes), m_PlayScene(playScene) {}

IScene* CGameSceneFactory::CreateScene(int id) {
    if (id < kFirstSceneId || id > kLastSceneId) {
        KLOG_WARN("unknown scene id %d", id);
        return nullptr;
    }
    if (id == CGame::kBootSceneId) return new CBootScene(m_Game, m_Scenes);
    if (CBridgeScene::IsBridgeId(id)) return new CBridgeScene(m_Game, m_Scenes, id);
    if (id == CGame::kPlaySceneId && m_PlayScene) return m_PlayScene;
    if (id == CGame::kMovieSceneId) return new CMovieScene(m_Game, m_Scenes);
    // Screens not built yet show black until their scene takes this place:
    //   2, 3 splash screens; 5 opening; 6 title menu; 7-10 save/load;
    //   11, 12 extras (CG gallery, scene replay); 13 sound room; 14, 15 configuration.
    return new CBlackScene(m_Game);
}

void CGameSceneFactory::DestroyScene(IScene* scene) {
    if (scene == m_PlayScene) return;
    delete scene;
}
