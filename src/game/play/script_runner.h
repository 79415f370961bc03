// CScriptRunner: sub-scene 1 of the play scene. Once per frame it runs the scene script up to
// the next command that yields, and between commands it handles the player: a click shows
// the whole text or takes it away, the wheel pages the backlog, cancel opens a menu or hides
// the window (as configuration 14 says), skip and auto modes advance on their own. It draws
// the stage and the message window, shaken by the screen shake.
#pragma once

#include <cstdint>

#include "game/play/screen_shake.h"
#include "graphics/surface.h"
#include "scene/scene.h"

class CPlayScene;

class CScriptRunner : public CScene {
public:
    explicit CScriptRunner(CPlayScene& play);

    // Current again: the whole picture is drawn anew, text speed and auto delay re-read.
    void Init() override;
    int Move() override;
    int Draw() override;
    int Redraw() override;

    // The auto-advance delay for the message on screen and the text speed, from the
    // configuration.
    void ResetAutoDelay();
    void SetReplayEndReached() { m_ReplayEndReached = true; }
    CScreenShake& GetShake() { return m_Shake; }
    bool IsWindowHidden() const { return m_WindowHidden; }
    int32_t GetAutoCounter() const { return m_AutoCounter; }

private:
    // One frame of the player's input and the script; the view is updated after it.
    void _Step();
    void _HideWindow();
    void _ShowWindow();
    void _OnButton(int button);
    // The message leaves the window, its voice stops.
    void _TakeMessageAway();
    void _StopVoice();
    bool _InReplay();
    bool _IsCrossfading();

    CPlayScene& m_Play;
    CScreenShake m_Shake;
    bool m_WindowHidden = false;
    int32_t m_AutoCounter = 0;
    bool m_ReplayEndReached = false;
    // The shaken picture is composed here first; drawn whole while shaking.
    CSurface m_Shaken;
    bool m_WasShaken = false;
};
