// The blend modes of CSurface::BlendBlt and CSprite::SetBlend. The type is unscoped over int
// and the operations take the mode as an int, so a name and a plain mode number both pass.
#pragma once

enum BlendMode : int {
    kBlendCopy = 0,              // plain Blt; a point-sampled scaled copy when the sizes differ
    kBlendBilinear = 1,          // plain Blt; a bilinear scaled copy when the sizes differ
    kBlendRotate = 2,            // rotation, the parameter the angle (1024 = one full turn)
    kBlendRotateAlt = 3,         // draws as kBlendRotate
    kBlendRule = 4,              // through the sprite rule image
    kBlendHorizontalBlinds = 5,  // bands of 32 rows
    kBlendVerticalBlinds = 6,    // bands of 32 columns
    kBlendOrderedDissolve = 7,   // 4 x 4 cells in an ordered pattern
    kBlendSpiralDissolve = 8,    // 4 x 4 cells in a spiral
    kBlendRandomDissolve = 9,    // random 2 x 2 blocks
    kBlendBlur = 10,             // b x b copies, the parameter b
    kBlendMosaic = 11,           // blocks of the parameter's size
    kBlendScatter = 12,          // scattered pixels along each row
    kBlendSmear = 13,            // smeared runs along each row
    kBlendModeCount = 14,
};
