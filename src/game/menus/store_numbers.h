// The numbers of the variable stores that the menus read and write (the reserved numbers
// of the current-play, global and configuration stores).
#pragma once

namespace store_numbers {

// Current-play store, numbers.
constexpr int kPlayCounter = 61;       // shown on the save screen as two digits
constexpr int kPlayMarkSelector = 62;  // which of two marks the save screen shows
constexpr int kPlayLayerShown = 100;   // 100..103: picture layer 0..3 shows an image
constexpr int kPlayReplayMode = 147;
constexpr int kPlaySaved = 150;        // 1 in a store saved into a slot
constexpr int kPlaySaveTime = 151;     // 151..156: year, month, day, hour, minute, second
constexpr int kPlaySecondStory = 190;  // the play scene starts its second flow
// Current-play store, texts.
constexpr int kPlayLayerPicture = 2;  // 2..5: picture of layer 0..3
constexpr int kPlayComment = 50;      // the slot's typed comment

// Global store.
constexpr int kGlobalStoryFinished = 0;  // the title offers the start page

// Configuration store.
constexpr int kConfigQuitConfirmation = 2;
constexpr int kConfigMusicVolume = 6;
constexpr int kConfigLastSlot = 16;
constexpr int kConfigReplayCategory = 18;
constexpr int kConfigReplayKey = 19;

}  // namespace store_numbers
