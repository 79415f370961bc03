// The table behind CSurface::BlendBlt and GetBlendBounds: one row per blend mode with its
// drawing routine and what it may reach, so both operations (and the sprite's dirty area)
// follow the same definition of each mode.
#pragma once

#include <cstdint>

#include "graphics/blend_mode.h"
#include "graphics/blend_ops.h"

// One BlendBlt call with equal sizes: the destination point is the top-left of dstRect.
struct SBlendCall {
    RECT dstRect;
    RECT srcRect;
    RECT clip;
    int param = 0;
    uint32_t seed = 0;  // for the modes that draw from random numbers
};

struct SBlendModeRow {
    // Draws with equal sizes; returns the rectangle it may have changed.
    RECT (*draw)(const BlendJob& job, const SBlendCall& call);
    // Draws when the sizes differ; null where the mode draws nothing then.
    RECT(*drawScaled)
    (const BlendJob& job, const RECT& dstRect, const RECT& srcRect, const RECT& clip);
    // Where the mode spreads beyond the source rectangle placed at the destination point
    // (rotation, blur, scatter): true with the area, before any clipping. Null, or false for
    // a parameter at which the mode draws a plain copy, otherwise.
    bool (*spread)(const RECT& dstRect, const RECT& srcRect, int param, RECT& area);
    // Draws only where the sprite rule image lies.
    bool ruleImage;
    // Draws from random numbers seeded from the clock when the call starts.
    bool seeded;
};

// The row of a mode; null for a number that is no mode.
const SBlendModeRow* FindBlendMode(int mode);

// What a mode (row may be null) with equal sizes may reach before clipping: the source
// rectangle placed at the destination point, or the area it spreads over.
RECT BlendReach(const SBlendModeRow* row, const RECT& dstRect, const RECT& srcRect, int param);
