#include "game/boot_scene.h"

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
            // The opening is entered through a full-screen crossfade of kind 1 over 70
            // frames, started here once the game object holds the screen crossfade.
            break;
    }
    ++m_Counter;
}
