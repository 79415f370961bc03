#include "game/bridge_scene.h"

#include "game/boot_scene.h"
#include "game/game.h"
#include "scene/scene_manager.h"

bool CBridgeScene::IsBridgeId(int id) {
    return id == kChangeToPlay || id == kCallPlay || id == kCallPlayKeep || id == kRestartBoot;
}

// Init fills the back buffer black and Move waits while a crossfade runs, then starts a
// crossfade of kind 1 over 30 frames with the request, once the game object holds the
// presenter's back buffer and the screen crossfade; until then the request goes out at once.
int CBridgeScene::Move() {
    switch (m_Id) {
        case kChangeToPlay:
            m_Scenes.ChangeScene(CGame::kPlaySceneId);
            break;
        case kCallPlay:
            m_Scenes.CallScene(CGame::kPlaySceneId);
            break;
        case kCallPlayKeep:
            m_Scenes.CallSceneKeep(CGame::kPlaySceneId);
            break;
        case kRestartBoot:
            m_Scenes.ChangeScene(CGame::kBootSceneId);
            break;
    }
    return 0;
}

void CBridgeScene::OnReturn(int endedSceneId) {
    if (m_Id == kCallPlay || m_Id == kCallPlayKeep) m_Scenes.ReturnScene();
}
