// CFlowRunner: sub-scene 3 of the play scene. Runs the flow script until it starts a scene
// script, a choice or an interlude, carries out the flow's go-to and call commands, returns
// from called flows, and ends the story (or the script tool's run) when the flow is over.
#pragma once

#include "scene/scene.h"

class CPlayScene;

class CFlowRunner : public CScene {
public:
    explicit CFlowRunner(CPlayScene& play) : m_Play(play) {}

    void Init() override;
    int Move() override;
    int Draw() override;
    int Redraw() override;

private:
    // The flow has ended: back to the calling flow, or the end of the story.
    void _EndOfFlow();

    CPlayScene& m_Play;
};
