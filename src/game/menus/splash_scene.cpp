/*
 * Runs the two splash screens as frame-counted state machines that Move steps once per frame. The
 * first lays a black box the size of the back buffer, fades its picture in by alpha over 40
 * frames, holds it 290 frames, fades it out over 30, waits 20 more and returns. The second blacks
 * the draw target, crossfades its picture in, holds it 190 frames, crossfades to black and returns
 * once that crossfade ends. Each ends in a state that Move ignores, so ReturnScene is called only
 * once.
 */
#include "game/menus/splash_scene.h"

#include "game/game.h"
#include "game/menus/menu_pictures.h"
#include "platform/log.h"
#include "scene/scene_manager.h"

namespace {

// Layout and timing.
constexpr const char* kFirstPicture = "obj\\a_000_000.bmp";
constexpr const char* kSecondPicture = "obj\\b_000_000.bmp";
constexpr int kFirstFadeInFrames = 40;
constexpr int kFirstHoldFrames = 290;
constexpr int kFirstFadeOutFrames = 30;
constexpr int kFirstTailFrames = 20;
constexpr int kSecondFadeFrames = 40;
constexpr int kSecondHoldFrames = 190;

}  // namespace

void CSplashScene::_ShowPicture(const char* name, int alpha) {
    PlacePicture(m_Picture, name, 0, 0, alpha);
    m_List.Add(&m_Picture, 10);
}

void CSplashScene::_Enter(int state, int counter) {
    m_State = state;
    m_Counter = counter;
}

// Decide or cancel ends the hold on the frame it is pressed; otherwise the counter is decremented
// and the hold ends when it reaches 0.
bool CSplashScene::_HoldOver() {
    if (_DecidePressed() || _CancelPressed()) return true;
    return --m_Counter <= 0;
}

void CFirstSplashScene::Init() {
    const SIZE client = m_Game->GetPresenter().GetBackBuffer().GetSize();
    m_Black.SetRect(0, 0, client.cx, client.cy);
    m_Black.SetColor(0);
    m_List.Add(&m_Black, 0);
    _ShowPicture(kFirstPicture, 0);
}

// States 0 and 3 last one frame each: they only start the tween, and the following state steps it
// from the next frame on.
void CFirstSplashScene::_StartFade(int from, int to, int frames, int state) {
    m_Fade.Start(from, to, frames);
    m_State = state;
}

bool CFirstSplashScene::_StepFade() {
    m_Fade.Next();
    m_Picture.SetAlpha(m_Fade.GetValue());
    return m_Fade.IsAtEnd();
}

int CFirstSplashScene::Move() {
    // The list is updated before the state step, so an alpha set this frame is drawn on the next
    // one.
    m_List.Update();
    switch (m_State) {
        case 0:
            _StartFade(0, 256, kFirstFadeInFrames, 1);
            break;
        case 1:
            if (_StepFade()) _Enter(2, kFirstHoldFrames);
            break;
        case 2:
            if (_HoldOver()) m_State = 3;
            break;
        case 3:
            _StartFade(256, 0, kFirstFadeOutFrames, 4);
            break;
        case 4:
            if (_StepFade()) _Enter(5, kFirstTailFrames);
            break;
        case 5:
            if (--m_Counter <= 0) m_State = 6;
            break;
        case 6:
            _Scenes().ReturnScene();
            // No case handles state 7, so the scene idles until the manager moves on.
            m_State = 7;
            break;
    }
    return 0;
}

void CSecondSplashScene::Init() {
    // The draw target is blacked before the crossfade begins, so the picture fades in from black.
    m_Game->GetDrawTarget()->Fill(0);
    _Crossfade(kSecondFadeFrames);
    _ShowPicture(kSecondPicture, 256);
}

int CSecondSplashScene::Move() {
    switch (m_State) {
        case 0:
            // There is no state 1: the crossfade takes the place of the first scene's fade-in.
            if (!_IsCrossfading()) _Enter(2, kSecondHoldFrames);
            break;
        case 2:
            if (_HoldOver()) m_State = 3;
            break;
        case 3:
            // The picture is hidden and the target blacked in the same frame the crossfade starts,
            // so the screen fades to black.
            _Crossfade(kSecondFadeFrames);
            m_Picture.SetAlpha(0);
            m_Game->GetDrawTarget()->Fill(0);
            m_State = 4;
            break;
        case 4:
            if (!_IsCrossfading()) {
                _Scenes().ReturnScene();
                m_State = 5;
            }
            break;
    }
    m_List.Update();
    return 0;
}
