// Holds the current scene and a stack of suspended ones. Scenes post requests (change,
// call, call keeping the caller alive, return, end all); the manager carries them out at
// the start of the next Move, following chains of requests within the same frame.
// Used by the game loop's thread only.
#pragma once

#include <deque>
#include <memory>

#include "scene/scene.h"
#include "scene/scene_factory.h"

class CSceneManager {
public:
    enum Request { kNone = 0, kChange = 1, kCall = 2, kCallKeep = 3, kReturn = 4, kEndAll = 5 };

    CSceneManager() = default;
    CSceneManager(const CSceneManager&) = delete;
    CSceneManager& operator=(const CSceneManager&) = delete;
    // Ends every scene, then deletes the factory.
    ~CSceneManager();

    void SetFactory(std::unique_ptr<ISceneFactory> factory);
    ISceneFactory* GetFactory() { return m_Factory.get(); }

    // Each records the request; a later request before the next Move replaces it.
    void ChangeScene(int id);
    void CallScene(int id);
    void CallSceneKeep(int id);
    void ReturnScene();
    void EndAllScenes();
    // Destroys every suspended scene at once.
    void ClearStack();

    // Carries out pending requests, then moves the current scene (0 without one).
    int Move();
    // 0 without a scene; the pending request's kind while one waits; else the scene's result.
    int Draw();
    int Redraw();
    // Restore on every suspended scene (top first), then on the current one like Draw.
    int RestoreScenes();

    bool IsIdle() const { return !m_Scene && m_Request == kNone && m_Stack.empty(); }
    bool HasScene() const { return m_Scene != nullptr; }
    int GetSceneId() const { return m_SceneId; }
    IScene* GetScene() const { return m_Scene; }
    Request GetPendingRequest() const { return m_Request; }

private:
    struct StackEntry {
        IScene* scene;  // null: re-created from the id on return
        int id;
    };

    void _Post(Request request, int argument);
    void _CarryOutRequests();
    void _CarryOut(Request request, int argument);
    void _Destroy(IScene* scene);
    // Current := a new scene of that id (null for an unknown one), then its Init.
    void _Create(int id);
    void _Return();
    // Calls the operation on the current scene unless none exists or a request waits.
    int _CallCurrent(int (IScene::*operation)());

    std::unique_ptr<ISceneFactory> m_Factory;
    IScene* m_Scene = nullptr;
    int m_SceneId = -1;
    std::deque<StackEntry> m_Stack;  // front is the top
    Request m_Request = kNone;
    int m_RequestArgument = -1;
};
