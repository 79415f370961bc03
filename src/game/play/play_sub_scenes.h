// The sub-scenes of the play scene made afresh for each visit: the choice (2), the day
// counter (4) and the ending (5). Each draws its own draw list.
#pragma once

#include "graphics/draw_list.h"
#include "scene/scene.h"

class CPlayScene;

// A new sub-scene of that id, or null for any other id.
IScene* CreatePlaySubScene(CPlayScene& play, int id);

class CPlaySubScene : public CScene {
public:
    explicit CPlaySubScene(CPlayScene& play) : m_Play(play) {}

    int Draw() override;
    int Redraw() override;

protected:
    CPlayScene& m_Play;
    CDrawList m_List;
};
