// A screen of the game. The scene manager creates scenes by id through a factory, moves and
// draws the current one once per frame, and switches scenes only on request.
#pragma once

class IScene {
public:
    // Just created by the factory and made current.
    virtual void Init() = 0;
    // Once per frame, before drawing; the result goes back to the caller of the manager's Move.
    virtual int Move() = 0;
    // Once per frame unless the draw is skipped.
    virtual int Draw() = 0;
    // Current again after a return without being re-created, or after a frame failed to show.
    virtual int Redraw() = 0;
    // After a frame failed to show: rebuild what the screen lost.
    virtual int Restore() = 0;
    // Made current by a return (after its Init or Redraw); the id of the scene that ended.
    virtual void OnReturn(int endedSceneId) = 0;
    virtual ~IScene() = default;
};

// A scene that does nothing; kinds override what they need.
class CScene : public IScene {
public:
    void Init() override {}
    int Move() override { return 0; }
    int Draw() override { return 0; }
    int Redraw() override { return 0; }
    int Restore() override { return 0; }
    void OnReturn(int endedSceneId) override {}
};
