/*
 * Runs the opening as a state machine that Move steps once per frame. First it waits for any
 * running crossfade to end, then pauses 10 frames. Next it starts a 60-frame crossfade from the
 * current screen and makes the logo and strip visible at once, so the crossfade blends them in. In
 * the prompt state the prompt blinks through _BlinkPrompt until decide is pressed. Decide changes
 * to the title menu scene and starts a rule transition using the picture Init loaded. Input before
 * the prompt finishes any transition and jumps straight to the prompt. The left state has no case,
 * so Move then only updates the list.
 */
#include "game/menus/opening_scene.h"

#include "game/game.h"
#include "game/menus/menu_pictures.h"
#include "graphics/rule_image.h"
#include "graphics/transition.h"
#include "platform/log.h"
#include "scene/scene_manager.h"

namespace {

// A picture's file name and its placement.
struct SPicture {
    const char* name;
    int32_t x, y;
};

// Layout.
constexpr const char* kRulePicture = "effect\\effect03.bmp";
// Logo and strip share priority 10; the prompt goes above them at 20.
constexpr SPicture kLogo{"obj\\c_001_000.bmp", 312, 24};
constexpr SPicture kStrip{"obj\\c_001_001.bmp", 0, 568};
constexpr SPicture kPromptPicture{"obj\\c_001_002.bmp", 272, 512};

// Timing.
constexpr int kPauseFrames = 10;
// The crossfade length for revealing the logo.
constexpr int kRevealFrames = 60;
// The prompt's alpha step: 22 frames to rise from 0 to 256, and 22 to fall back.
constexpr int kBlinkStep = 12;
constexpr int kBlinkHoldFrames = 60;
constexpr int kBlinkRestFrames = 30;
constexpr int kLeaveSoftness = 140;
constexpr int kLeaveFrames = 30;
// The scene id passed to ChangeScene when the player decides.
constexpr int kTitleMenuId = 6;

void Place(CSprite& sprite, const SPicture& picture, CDrawList& list, int priority) {
    // Every picture starts at alpha 0 and stays hidden until shown.
    PlacePicture(sprite, picture.name, picture.x, picture.y, 0);
    list.Add(&sprite, priority);
}

}  // namespace

void COpeningScene::Init() {
    // The rule picture is loaded here for the transition used when leaving.
    if (!GetTransitionRuleImage().Load(kRulePicture)) KLOG_WARN("cannot load %s", kRulePicture);
    _ShowTitleBackground(256);
    Place(m_Logo, kLogo, m_List, 10);
    Place(m_Strip, kStrip, m_List, 10);
    Place(m_Prompt, kPromptPicture, m_List, 20);
}

void COpeningScene::_ShowLogo() {
    m_Logo.SetAlpha(256);
    m_Strip.SetAlpha(256);
}

int COpeningScene::Move() {
    // Input before the prompt skips to it; the same click does not also leave.
    if (m_State < kPrompt && (_DecidePressed() || _CancelPressed())) {
        // Finishing the transition makes a skip also end any fade in progress.
        m_Game->GetScreenTransition().Finish();
        _ShowLogo();
        m_State = kPrompt;
        m_List.Update();
        return 0;
    }
    switch (m_State) {
        case kWaitFade:
            if (!_IsCrossfading()) {
                m_Counter = kPauseFrames;
                m_State = kPause;
            }
            break;
        case kPause:
            if (--m_Counter <= 0) m_State = kReveal;
            break;
        case kReveal:
            // The crossfade starts from what the screen shows now. It has to come before
            // _ShowLogo, so the logo fades in instead of popping up.
            _Crossfade(kRevealFrames);
            _ShowLogo();
            m_State = kRevealing;
            break;
        case kRevealing:
            if (!_IsCrossfading()) m_State = kPrompt;
            break;
        case kPrompt:
            if (_DecidePressed()) {
                m_Prompt.SetAlpha(256);
                // The scene is changed before the transition starts, and the prompt is left fully
                // visible for it.
                _Scenes().ChangeScene(kTitleMenuId);
                GetTransitionRuleImage().SetSoftness(kLeaveSoftness);
                m_Game->GetScreenTransition().Start(kTransitionRule, kLeaveFrames);
                m_State = kLeft;
            } else {
                _BlinkPrompt();
            }
            break;
    }
    m_List.Update();
    return 0;
}

void COpeningScene::_BlinkPrompt() {
    // One blink lasts 22 + 60 + 22 + 30 = 134 frames: rise, hold, fall, rest.
    switch (m_BlinkPhase) {
        case 0:
            if (StepAlphaToward(m_Prompt, 256, kBlinkStep)) {
                m_Counter = kBlinkHoldFrames;
                m_BlinkPhase = 1;
            }
            break;
        case 1:
            if (--m_Counter <= 0) m_BlinkPhase = 2;
            break;
        case 2:
            if (StepAlphaToward(m_Prompt, 0, kBlinkStep)) {
                m_Counter = kBlinkRestFrames;
                m_BlinkPhase = 3;
            }
            break;
        case 3:
            if (--m_Counter <= 0) m_BlinkPhase = 0;
            break;
    }
}
