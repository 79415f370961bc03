/*
 * Shows the day interlude. Init increments the stored day and loads the background, the three
 * number pictures and a black full-screen overlay, then resets the stage layers and fades out the
 * stage's sound. Move steps a state machine: it waits for the entering transition, then runs the
 * number's fade-in and hold, then the fade to black, and then hands control to the flow runner.
 * m_Curve is reused for both fades.
 */
#include "game/play/day_counter_scene.h"

#include <algorithm>
#include <cstdio>

#include "game/game.h"
#include "game/play/play_scene.h"
#include "script/play_variables.h"
#include "script/variable_store.h"

namespace {

constexpr const char* kBackgrounds[] = {"bg\\bg05a.bmp", "bg\\bg09a.bmp"};
constexpr const char* kDigitFormat = "obj\\j_000_%03d.bmp";  // 0..9, then the suffix (10)
constexpr int kSuffix = 10;
constexpr POINT kNumberPos[] = {{300, 274}, {346, 274}, {392, 274}};
// Two digits are all the pictures can show.
constexpr int kLargestDay = 99;

constexpr int kFadeInSteps = 40;
constexpr int kHoldFrames = 300;
constexpr int kFadeOutSteps = 30;
constexpr int kLeaveFrames = 10;
constexpr int kCrossfade = 1;
constexpr int32_t kSoundFadeMs = 300;

enum State { kWaiting, kFadingIn, kHold, kHolding, kBlackOut, kFadingOut, kDone };

}  // namespace

void CDayCounterScene::Init() {
    CVariableStore& play = m_Play.GetPlayStore();
    const SIZE screen = m_Play.GetGame().GetPresenter().GetBackBuffer().GetSize();
    // A picture that cannot be loaded is logged by the loader; the counter shows without it.
    (void)m_Background.Load(kBackgrounds[play.Int(play_var::kDayBackground) == 0 ? 0 : 1]);
    m_Background.SetPos(0, 0);
    m_List.Add(&m_Background, 0);
    if (m_Overlay.Create(screen.cx, screen.cy)) m_Overlay.GetOwnSurface().Fill(0);
    m_Overlay.SetAlpha(0);

    play.Int(play_var::kDay) += 1;
    // Day 7 loads the pictures numbered 0, 7 and 10, each formatted as three digits. A stored day
    // above 99 still shows as 99, though the store keeps the larger value.
    m_ShownDay = std::clamp(play.Int(play_var::kDay), 0, kLargestDay);
    const int pictures[] = {m_ShownDay / 10, m_ShownDay % 10, kSuffix};
    for (size_t i = 0; i < m_Number.size(); ++i) {
        char name[32];
        std::snprintf(name, sizeof(name), kDigitFormat, pictures[i]);
        m_Number[i].Load(name);
        m_Number[i].SetPos(kNumberPos[i].x, kNumberPos[i].y);
        m_Number[i].SetAlpha(0);
        m_List.Add(&m_Number[i], 10);
    }
    m_Play.GetStageLayers().Reset();
    m_Play.GetStageSound().FadeOutAll(kSoundFadeMs);
}

void CDayCounterScene::_SetNumberAlpha(int alpha) {
    for (CSprite& sprite : m_Number) sprite.SetAlpha(alpha);
}

int CDayCounterScene::Move() {
    CGame& game = m_Play.GetGame();
    // Decide, cancel or skipping during the hold shows the number fully and jumps to kBlackOut,
    // which the switch below runs in the same call.
    if (m_State == kHold || m_State == kHolding) {
        if (game.IsDecidePressed() || game.IsCancelPressed() || m_Play.IsSkipping()) {
            _SetNumberAlpha(256);
            m_State = kBlackOut;
        }
    }
    switch (m_State) {
        case kWaiting:
            // Nothing starts while the entering screen transition is still active. After that, the
            // first step of the fade-in runs in the same frame.
            if (game.GetScreenTransition().IsActive()) break;
            m_Curve.Start(0, 256, kFadeInSteps);
            m_State = kFadingIn;
            [[fallthrough]];
        case kFadingIn:
            m_Curve.Next();
            _SetNumberAlpha(m_Curve.GetValue());
            if (m_Curve.IsAtEnd()) m_State = kHold;
            break;
        case kHold:
            // kHold sets 300 frames once and falls into kHolding, whose first decrement happens in
            // that same call.
            m_Frames = kHoldFrames;
            m_State = kHolding;
            [[fallthrough]];
        case kHolding:
            if (--m_Frames <= 0) m_State = kBlackOut;
            break;
        case kBlackOut:
            // The overlay joins at priority 100, higher than the background's 0 and the numbers'
            // 10. It starts transparent, and 30 steps take it to 256.
            m_List.Add(&m_Overlay, 100);
            m_Overlay.SetAlpha(0);
            m_Curve.Start(0, 256, kFadeOutSteps);
            m_State = kFadingOut;
            break;
        case kFadingOut:
            m_Curve.Next();
            m_Overlay.SetAlpha(m_Curve.GetValue());
            if (!m_Curve.IsAtEnd()) break;
            // The black picture is where the flow's picture fades in from.
            Draw();
            m_Play.SetSubScene(IAdvPlayContext::kFlowRunner);
            m_Play.StartScreenTransition(kCrossfade, kLeaveFrames);
            m_State = kDone;
            break;
        case kDone:
            break;
    }
    m_List.Update();
    return 0;
}
