/*
 * Advances one step per Init or Move call, counting the calls in m_Counter. From the third step
 * on, each call requests the opening scene and starts a crossfade again.
 */
#include "game/boot_scene.h"

#include "game/game.h"
#include "scene/scene_manager.h"

void CBootScene::_Step() {
    switch (m_Counter) {
        case 0:
            m_Scenes.CallSceneKeep(kFirstSplashId);
            break;
        case 1:
            m_Scenes.CallSceneKeep(kSecondSplashId);
            break;
        default:
            m_Scenes.ChangeScene(kOpeningId);
            if (m_Game) m_Game->GetScreenTransition().Start(kCrossfadeKind, kOpeningFadeFrames);
            break;
    }
    ++m_Counter;
}
