// The two-source transition: mixes a first and a second picture into a destination for a
// progress 0 (first only) .. 1024 (second only), in one of the game's transition kinds.
#pragma once

#include <cstdint>

#include "graphics/surface.h"

// Transition kinds by number.
enum TransitionKind {
    kTransitionFlash = -1,  // the whole destination white
    kTransitionNone = 0,
    kTransitionCrossfade = 1,
    kTransitionRule = 2,  // through the transition rule image
    kTransitionMosaicOutIn = 21,
    kTransitionLast = 34,
};

// Draws kind `kind` at `progress` into `destination`: both sources contribute a
// width x height area from their own origin (first at (fx, fy), second at (sx, sy)) to the
// area at (dx, dy), cut to the clip rectangle. Returns true when something was drawn; the
// destination is then told the changed rectangle through its transition hook.
bool Transition(CSurface& destination, int kind, ISurface* first, ISurface* second, int32_t dx,
                int32_t dy, int32_t fx, int32_t fy, int32_t sx, int32_t sy, int32_t width,
                int32_t height, const RECT& clip, int progress);
