// What the blit family needs of a locked surface, and the clipping they share.
#pragma once

#include <cstdint>

#include "graphics/blend_pixel.h"
#include "graphics/surface.h"

struct SurfaceView {
    uint8_t* bits = nullptr;
    int32_t pitch = 0;
    uint8_t* alpha = nullptr;  // the alpha plane when the surface's mode is alpha
    int32_t alphaPitch = 0;
    int32_t width = 0;
    int32_t height = 0;
    int depthClass = -1;
    int mode = kTransOpaque;  // transparency mode from the format index
    int bytes = 0;            // per pixel

    uint8_t* Pixel(int32_t x, int32_t y) const {
        return bits + size_t(y) * size_t(pitch) + size_t(x) * size_t(bytes);
    }
    uint8_t* Alpha(int32_t x, int32_t y) const {
        return alpha ? alpha + size_t(y) * size_t(alphaPitch) + size_t(x) : nullptr;
    }
    bool HasAlphaMode() const { return mode == kTransAlpha; }
    RECT Bounds() const { return RECT{0, 0, width, height}; }
};

// A view of a surface that the caller has locked; false when it is not created or locked.
bool MakeSurfaceView(ISurface* surface, SurfaceView& view);

// Opacity as callers pass it (0..256) clamped to 0..255.
inline int ClampOpacity(int opacity) {
    return opacity < 0 ? 0 : opacity > 255 ? 255 : opacity;
}

// The blend context for drawing `src` with an opacity (the key in the source's stored form).
BlendContext MakeBlendContext(ISurface* source, const SurfaceView& src, int opacity);

// Clips an unscaled blit: the destination point and source rectangle move together, cut
// first to the clip rectangle, then to the source, then to the destination. Out: the
// destination rectangle and the matching source origin. False when nothing is left.
bool ClipBlit(int32_t x, int32_t y, const RECT& srcRect, const RECT& clip, const SurfaceView& src,
              const SurfaceView& dst, RECT& dstOut, POINT& srcOrigin);
