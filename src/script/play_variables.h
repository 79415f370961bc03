// The variables the engine gives a meaning to: numbers (L) and texts (L$) of the
// current-play store, numbers (C) of the configuration store. The scripts, the play scene
// and its sub-scenes read and write them; the rest of both stores is free for the scripts.
#pragma once

#include <cstdint>

namespace play_var {

// L(n)
enum PlayNumber : int32_t {
    kFlg = 0,            // FLG[0..49] of the conditions
    kVar = 50,           // VAR[0..9]
    kPickedOption = 60,  // VAR[10]: the option picked at the last choice
    kDay = 61,
    kDayBackground = 62,
    kLayerShown = 100,  // + layer 0..3
    kFillValue = 104,
    kOverlayOn = 105,
    kLoopBits = 106,       // + group 0..2 (music, sound effects, voices); bit c: channel c loops
    kShake = 109,          // the shake's type | kShakeActive; 0 = none
    kChannelVolume = 110,  // + channel 0..29
    kFlowId = 140,
    kSceneId = 141,
    kCallDepth = 142,
    kOptionCount = 144,
    kSubScene = 145,
    kReplayMode = 147,
    kSkipMode = 148,
    kAutoMode = 149,
    kLoadedSave = 150,
    kChoiceId = 157,
    kWindowShown = 159,
    kChannelPan = 160,  // + channel 0..29
    kSecondFlow = 190,
    kReplayPending = 192,
    kReplayKey1 = 193,
    kReplayKey2 = 194,
};
constexpr int32_t kShakeActive = 0x10000;

// L$(n)
enum PlayText : int32_t {
    kFlowFile = 0,
    kSceneFile = 1,
    kLayerFile = 2,     // + layer 0..3
    kChannelFile = 10,  // + channel 0..29
    kOptionText = 40,   // + option 0..4
    kCallStack = 80,    // + call depth 0..19: the flow the call was made from
};

// C(n)
enum ConfigNumber : int32_t {
    kTransitionsOn = 1,
    kTextSpeed = 3,
    kAutoSpeed = 4,
    kSkipReadOnly = 5,
    kMusicVolume = 6,
    kVoiceVolume = 8,
    kSpeakerVolume = 9,  // + speaker group 0..3
    kRightButton = 14,
    kEndingSeen = 17,
    kChosenReplayKey1 = 18,
    kChosenReplayKey2 = 19,
    kSlideshowStarted = 42,
};

}  // namespace play_var
