/*
 * Plays the movie file as its own scene. The constructor creates the window's DirectDraw object,
 * and the destructor destroys it only if this scene created it. Init opens and starts the movie,
 * or ends at once on failure. Move ends the scene on decide, cancel or when the movie stops
 * updating. Draw copies a frame only when it is new or a repaint was asked for. _End returns to
 * the calling scene.
 */
#include "game/menus/movie_scene.h"

#include "app/direct_draw.h"
#include "game/game.h"
#include "platform/log.h"
#include "scene/scene_manager.h"

namespace {

// The movie, and where it plays: stretched over the whole client area.
constexpr const char* kMovieName = "mv.dat";

}  // namespace

CMovieScene::CMovieScene(CGame* game, CSceneManager& scenes)
    : CGameScene(game), m_Scenes(scenes), m_HWnd(game ? game->GetHWnd() : nullptr) {
    // This records whether Create reports creating the object, so the destructor only destroys
    // what this scene made.
    m_OwnsDirectDraw = CDirectDrawManager::Get().Create(m_HWnd);
}

CMovieScene::~CMovieScene() {
    m_Movie.Close();
    if (m_OwnsDirectDraw) CDirectDrawManager::Get().Destroy(m_HWnd);
}

void CMovieScene::Init() {
    if (!CDirectDrawManager::Get().Find(m_HWnd)) {
        KLOG_WARN("no DirectDraw object for the window; the movie is skipped");
        _End();
        return;
    }
    if (!m_Movie.Open(kMovieName)) {
        KLOG_ERROR("%s cannot be played; the movie is skipped", kMovieName);
        _End();
        return;
    }
    m_Movie.Play();
}

void CMovieScene::_End() {
    // This guard makes ReturnScene run once, even if Init and Move both reach _End.
    if (m_Ended) return;
    m_Ended = true;
    m_Movie.Stop();
    m_Scenes.ReturnScene();
}

int CMovieScene::Move() {
    if (m_Ended) return 0;
    if (m_Game->IsDecidePressed() || m_Game->IsCancelPressed()) {
        _End();
        return 0;
    }
    // Update returning false is taken as the movie having finished.
    if (!m_Movie.Update()) _End();
    return 0;
}

int CMovieScene::Draw() {
    if (m_Ended) return 0;
    // Skipping unchanged frames avoids repeated copies of the same picture.
    if (!m_NeedsDraw && m_Movie.GetFrameCount() == m_DrawnFrame) return 0;
    CSurface* target = m_Game->GetDrawTarget();
    const SIZE size = target->GetSize();
    // The frame is stretched over the whole draw target.
    m_Movie.OnDraw(target, 0, 0, size.cx, size.cy);
    m_DrawnFrame = m_Movie.GetFrameCount();
    m_NeedsDraw = false;
    return 0;
}

int CMovieScene::Redraw() {
    m_NeedsDraw = true;
    return 0;
}

int CMovieScene::Restore() {
    m_NeedsDraw = true;
    return 0;
}
