/*
 * Builds the play scene's per-visit sub-scenes by context id and draws them: each frame only the
 * dirty parts of a sub-scene's own list reach the game's draw target, and Redraw invalidates that
 * list so the next Draw repaints all of it.
 */
#include "game/play/play_sub_scenes.h"

#include "game/game.h"
#include "game/play/choice_scene.h"
#include "game/play/day_counter_scene.h"
#include "game/play/ending_scene.h"
#include "game/play/play_scene.h"

IScene* CreatePlaySubScene(CPlayScene& play, int id) {
    switch (id) {
        case IAdvPlayContext::kChoice:
            return new CChoiceScene(play);
        case IAdvPlayContext::kDayCounter:
            return new CDayCounterScene(play);
        case IAdvPlayContext::kEnding:
            return new CEndingScene(play);
        default:
            return nullptr;
    }
}

int CPlaySubScene::Draw() {
    m_List.DrawDirty(m_Play.GetGame().GetDrawTarget());
    return 0;
}

int CPlaySubScene::Redraw() {
    m_List.Invalidate();
    return 0;
}
