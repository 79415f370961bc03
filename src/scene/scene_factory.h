// Makes scenes by id and takes them back. The factory decides whether a scene taken back is
// deleted (a long-lived scene may be handed out again and again).
#pragma once

#include "scene/scene.h"

class ISceneFactory {
public:
    // A new scene (owned by the factory's DestroyScene), or null for an unknown id.
    virtual IScene* CreateScene(int id) = 0;
    // Null is ignored.
    virtual void DestroyScene(IScene* scene) = 0;
    virtual ~ISceneFactory() = default;
};
