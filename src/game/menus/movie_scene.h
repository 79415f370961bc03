// Scene 4: plays the game's movie "mv.dat" over the whole window, read straight out of the
// game's data (loose, single packed file or archive) with nothing written to disk. A click,
// a decide key or a cancel key skips it. When it ends, is skipped, or cannot be played (a
// diagnostic says why), the scene returns to the scene that called it.
#pragma once

#include <cstdint>

#include "game/game_scene.h"
#include "graphics/direct_show_movie.h"

class CSceneManager;

class CMovieScene : public CGameScene {
public:
    CMovieScene(CGame* game, CSceneManager& scenes);
    ~CMovieScene() override;

    void Init() override;
    int Move() override;
    int Draw() override;
    int Redraw() override;
    int Restore() override;

    const CDirectShowMovie& GetMovie() const { return m_Movie; }

private:
    void _End();

    CSceneManager& m_Scenes;
    WindowHandle m_HWnd = nullptr;
    bool m_OwnsDirectDraw = false;
    CDirectShowMovie m_Movie;
    bool m_Ended = false;
    // The picture last copied to the screen; a new one, or a lost screen, draws again.
    uint32_t m_DrawnFrame = 0;
    bool m_NeedsDraw = true;
};
