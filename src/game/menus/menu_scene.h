// Base of the menu screens: a scene with its own draw list, drawn into the game's draw
// target (the back buffer, or the new picture's copy while a screen crossfade runs), and
// the input and crossfade helpers every screen uses. Screens hear their buttons through
// IMenuButtonHandler.
#pragma once

#include "game/game_scene.h"
#include "game/menus/menu_button.h"
#include "game/title_background.h"
#include "graphics/draw_list.h"
#include "graphics/graphic_object.h"

class CSceneManager;

class CMenuScene : public CGameScene, protected IMenuButtonHandler {
public:
    static constexpr int kCrossfadeKind = 1;

    explicit CMenuScene(CGame* game) : CGameScene(game) {}

    // Draws the list's changed rectangles.
    int Draw() override;
    // Marks everything the list shows, so the next Draw repaints the whole screen.
    int Redraw() override;
    int Restore() override;

protected:
    CSceneManager& _Scenes();
    POINT _Cursor() const;
    bool _DecidePressed() const;
    bool _DecideDown() const;
    bool _CancelPressed() const;
    bool _IsCrossfading() const;
    // A screen crossfade of kind 1 over that many frames, from what the screen shows now.
    void _Crossfade(int frames);
    // The game's title background at that brightness, at the back of the list.
    CTitleBackground& _ShowTitleBackground(int brightness);

    CDrawList m_List;
};

// Moves an object's alpha toward the target by at most step; true once it is there.
bool StepAlphaToward(IPositionedObject& object, int target, int step);
