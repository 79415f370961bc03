#include "game/game_scene_factory.h"

#include "game/black_scene.h"
#include "game/boot_scene.h"
#include "game/bridge_scene.h"
#include "game/game.h"
#include "game/menus/config_scene.h"
#include "game/menus/extra_scene.h"
#include "game/menus/movie_scene.h"
#include "game/menus/opening_scene.h"
#include "game/menus/save_load_scene.h"
#include "game/menus/sound_room_scene.h"
#include "game/menus/splash_scene.h"
#include "game/menus/title_scene.h"
#include "game/scene_ids.h"
#include "platform/log.h"

CGameSceneFactory::CGameSceneFactory(CGame* game, CSceneManager& scenes, IScene* playScene)
    : m_Game(game), m_Scenes(scenes), m_PlayScene(playScene) {}

IScene* CGameSceneFactory::CreateScene(int id) {
    if (id < kFirstSceneId || id > kLastSceneId) {
        KLOG_WARN("unknown scene id %d", id);
        return nullptr;
    }
    KLOG_INFO("scene %d", id);
    if (id == CGame::kBootSceneId) return new CBootScene(m_Game, m_Scenes);
    if (CBridgeScene::IsBridgeId(id)) return new CBridgeScene(m_Game, m_Scenes, id);
    if (id == CGame::kPlaySceneId && m_PlayScene) return m_PlayScene;
    if (id == CGame::kMovieSceneId) return new CMovieScene(m_Game, m_Scenes);
    switch (id) {
        case kSceneFirstSplash:
            return new CFirstSplashScene(m_Game);
        case kSceneSecondSplash:
            return new CSecondSplashScene(m_Game);
        case kSceneOpening:
            return new COpeningScene(m_Game);
        case kSceneTitle:
            return new CTitleScene(m_Game);
        case kSceneLoadFromTitle:
        case kSceneSaveFromTitle:
        case kSceneLoadInPlay:
        case kSceneSaveInPlay:
            return new CSaveLoadScene(m_Game, id == kSceneLoadFromTitle || id == kSceneLoadInPlay,
                                      id == kSceneLoadFromTitle || id == kSceneSaveFromTitle);
        case kSceneGallery:
        case kSceneReplay:
            return new CExtraScene(m_Game, id == kSceneGallery);
        case kSceneSoundRoom:
            return new CSoundViewScene(m_Game);
        case kSceneConfigFromTitle:
        case kSceneConfigInPlay:
            return new CConfigScene(m_Game, id == kSceneConfigFromTitle);
    }
    // Only the play scene can be missing (a factory made without one): black stands in.
    return new CBlackScene(m_Game);
}

void CGameSceneFactory::DestroyScene(IScene* scene) {
    if (scene == m_PlayScene) return;
    delete scene;
}
