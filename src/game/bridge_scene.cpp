/*
 * Move waits until no crossfade is running, then starts one and posts one scene request chosen by
 * m_Id. m_Requested stops later Moves from posting again.
 */
#include "game/bridge_scene.h"

#include "game/boot_scene.h"
#include "game/game.h"
#include "scene/scene_manager.h"

bool CBridgeScene::IsBridgeId(int id) {
    return id == kChangeToPlay || id == kCallPlay || id == kCallPlayKeep || id == kRestartBoot;
}

void CBridgeScene::Init() {
    if (m_Game) m_Game->GetDrawTarget()->Fill(0);
}

int CBridgeScene::Move() {
    if (m_Requested) return 0;
    // Without a game nothing is waited for or started, but the request still goes out.
    if (m_Game) {
        CSurfaceTransition& crossfade = m_Game->GetScreenTransition();
        if (crossfade.IsActive()) return 0;
        crossfade.Start(kCrossfadeKind, kCrossfadeFrames);
    }
    m_Requested = true;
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
    // Only the calling kinds end themselves, whichever scene ended.
    if (m_Id == kCallPlay || m_Id == kCallPlayKeep) m_Scenes.ReturnScene();
}
