/*
 * The public request methods fill one slot with a kind and an argument. Move empties the slot, and
 * the Init of a new scene may refill it. A call pushes the caller's id, and the live scene too for
 * a keep call, onto the stack front; a return pops it and either reuses the scene with Redraw or
 * makes it again with Init, then calls OnReturn. Draw, Redraw and Restore skip the scene while a
 * request waits. Every scene goes back through the factory.
 */
#include "scene/scene_manager.h"

#include "platform/log.h"

namespace {

// Scenes whose Init keeps posting requests would otherwise spin inside one Move for ever;
// past this many passes the rest waits for the next frame.
constexpr int kMaxRequestsPerMove = 256;

}  // namespace

CSceneManager::~CSceneManager() {
    // The suspended scenes go first, then the current one, while the factory still exists.
    ClearStack();
    _Destroy(m_Scene);
    m_Scene = nullptr;
}

void CSceneManager::SetFactory(std::unique_ptr<ISceneFactory> factory) {
    m_Factory = std::move(factory);
}

void CSceneManager::_Post(Request request, int argument) {
    m_Request = request;
    m_RequestArgument = argument;
}

void CSceneManager::ChangeScene(int id) {
    _Post(kChange, id);
}
void CSceneManager::CallScene(int id) {
    _Post(kCall, id);
}
void CSceneManager::CallSceneKeep(int id) {
    _Post(kCallKeep, id);
}
void CSceneManager::ReturnScene() {
    _Post(kReturn, -1);
}
void CSceneManager::EndAllScenes() {
    _Post(kEndAll, -1);
}

void CSceneManager::_Destroy(IScene* scene) {
    if (!scene) return;
    // Without a factory the scene is only logged and never handed back.
    if (!m_Factory) {
        KLOG_ERROR("no factory to take the scene back");
        return;
    }
    m_Factory->DestroyScene(scene);
}

void CSceneManager::ClearStack() {
    // Taken out first: a scene's destructor must not see a half-cleared stack.
    std::deque<StackEntry> stack;
    stack.swap(m_Stack);
    for (const StackEntry& entry : stack) _Destroy(entry.scene);
}

void CSceneManager::_Create(int id) {
    m_Scene = m_Factory ? m_Factory->CreateScene(id) : nullptr;
    // The id is kept even when creation fails, so a later call still pushes it onto the stack.
    m_SceneId = id;
    if (!m_Scene) {
        KLOG_WARN("no scene for id %d", id);
        return;
    }
    m_Scene->Init();
}

void CSceneManager::_Return() {
    if (m_Stack.empty()) {
        _Destroy(m_Scene);
        m_Scene = nullptr;
        m_SceneId = -1;
        return;
    }
    // The id is taken before the scene is destroyed so OnReturn can get it.
    const int endedId = m_SceneId;
    _Destroy(m_Scene);
    m_Scene = nullptr;
    const StackEntry top = m_Stack.front();
    m_Stack.pop_front();
    if (top.scene) {
        KLOG_INFO("back to scene %d", top.id);
        m_Scene = top.scene;
        m_SceneId = top.id;
        m_Scene->Redraw();
    } else {
        _Create(top.id);
    }
    // OnReturn always comes after the scene's Init or Redraw.
    if (m_Scene) m_Scene->OnReturn(endedId);
}

void CSceneManager::_CarryOut(Request request, int argument) {
    switch (request) {
        case kChange:
            _Destroy(m_Scene);
            m_Scene = nullptr;
            _Create(argument);
            break;
        case kCall:
            // Only the id is kept: the caller is destroyed now and made again on return.
            m_Stack.push_front({nullptr, m_SceneId});
            _Destroy(m_Scene);
            m_Scene = nullptr;
            _Create(argument);
            break;
        case kCallKeep:
            // The stack takes the live scene, so it is not destroyed here.
            m_Stack.push_front({m_Scene, m_SceneId});
            m_Scene = nullptr;
            _Create(argument);
            break;
        case kReturn:
            _Return();
            break;
        case kEndAll:
            ClearStack();
            _Destroy(m_Scene);
            m_Scene = nullptr;
            m_SceneId = -1;
            break;
        case kNone:
            break;
    }
}

void CSceneManager::_CarryOutRequests() {
    for (int pass = 0; m_Request != kNone; ++pass) {
        if (pass == kMaxRequestsPerMove) {
            KLOG_ERROR("%d scene requests in one frame; the rest waits", kMaxRequestsPerMove);
            return;
        }
        const Request request = m_Request;
        const int argument = m_RequestArgument;
        // The slot is cleared before carrying the request out, so a request posted during it, say
        // by Init, is picked up by the next pass.
        m_Request = kNone;
        m_RequestArgument = -1;
        _CarryOut(request, argument);
    }
}

int CSceneManager::Move() {
    _CarryOutRequests();
    return m_Scene ? m_Scene->Move() : 0;
}

int CSceneManager::_CallCurrent(int (IScene::*operation)()) {
    if (!m_Scene) return 0;
    // It returns the waiting request's kind, a value from 1 to 5, instead of calling the scene.
    if (m_Request != kNone) return m_Request;
    return (m_Scene->*operation)();
}

int CSceneManager::Draw() {
    return _CallCurrent(&IScene::Draw);
}

int CSceneManager::Redraw() {
    return _CallCurrent(&IScene::Redraw);
}

int CSceneManager::RestoreScenes() {
    for (const StackEntry& entry : m_Stack) {
        if (entry.scene) entry.scene->Restore();
    }
    return _CallCurrent(&IScene::Restore);
}
