/*
 * The menu base forwards input, scene, crossfade and background queries to the game object, and
 * routes drawing through its own draw list. Draw paints only what the list marks as changed.
 * Redraw and Restore mark everything, so the next Draw repaints the whole screen.
 */
#include "game/menus/menu_scene.h"

#include <algorithm>

#include "game/game.h"

int CMenuScene::Draw() {
    m_List.DrawDirty(m_Game->GetDrawTarget());
    return 0;
}

int CMenuScene::Redraw() {
    m_List.Invalidate();
    return 0;
}

int CMenuScene::Restore() {
    m_List.Invalidate();
    return 0;
}

CSceneManager& CMenuScene::_Scenes() {
    return m_Game->GetSceneManager();
}

POINT CMenuScene::_Cursor() const {
    return m_Game->GetMouse().GetCursorPos();
}

bool CMenuScene::_DecidePressed() const {
    return m_Game->IsDecidePressed();
}

bool CMenuScene::_DecideDown() const {
    return m_Game->IsDecideDown();
}

bool CMenuScene::_CancelPressed() const {
    return m_Game->IsCancelPressed();
}

bool CMenuScene::_IsCrossfading() const {
    return m_Game->GetScreenTransition().IsActive();
}

void CMenuScene::_Crossfade(int frames) {
    m_Game->GetScreenTransition().Start(kCrossfadeKind, frames);
}

CTitleBackground& CMenuScene::_ShowTitleBackground(int brightness) {
    CTitleBackground& background = m_Game->GetTitleBackground();
    background.SetBrightness(brightness);
    // This adds the game's shared background at priority 0 on every call; its brightness is
    // changed on the shared object itself.
    m_List.Add(&background, 0);
    return background;
}

// Example: alpha 250, target 256, step 12 gives 256 and returns true. When the alpha is already at
// the target, it returns true without any change.
bool StepAlphaToward(IPositionedObject& object, int target, int step) {
    const int alpha = object.GetAlpha();
    if (alpha < target) object.SetAlpha(std::min(alpha + step, target));
    if (alpha > target) object.SetAlpha(std::max(alpha - step, target));
    return object.GetAlpha() == target;
}
