/*
 * Prepares an unscaled blit. MakeSurfaceView turns a locked surface into pointers, pitches, size,
 * depth class and transparency mode. MakeBlendContext takes the source surface and its view and
 * gives the opacity and a key converted to the source pixel format. ClipBlit takes both views and
 * trims the destination point and source rectangle together, giving the rectangle to draw and its
 * source origin.
 */
#include "graphics/blit_view.h"

#include <algorithm>

bool MakeSurfaceView(ISurface* surface, SurfaceView& view) {
    // Resetting first means every false return leaves an empty view whose depth class is -1.
    view = SurfaceView{};
    if (!surface || !surface->IsCreated() || !surface->GetBits()) return false;
    const int format = surface->GetFormat();
    view.bits = surface->GetBits();
    view.pitch = surface->GetPitch();
    view.mode = TransparencyOf(format);
    if (view.mode == kTransAlpha) {
        view.alpha = surface->GetAlphaBits();
        view.alphaPitch = surface->GetAlphaPitch();
        // Without an alpha plane, the view is downgraded to opaque, so no row is chosen that reads
        // source alpha.
        if (!view.alpha) view.mode = kTransOpaque;
    }
    surface->GetSize(view.width, view.height);
    view.depthClass = DepthClass(surface->GetBpp());
    view.bytes = BytesPerPixel(surface->GetBpp());
    // The fields are filled even when the depth is unsupported; only the return value marks the
    // failure.
    return view.depthClass >= 0;
}

BlendContext MakeBlendContext(ISurface* source, const SurfaceView& src, int opacity) {
    BlendContext ctx;
    ctx.tables = &GetBlendTables();
    ctx.opacity = ClampOpacity(opacity);
    const COLORVALUE key = source->GetColorKey();
    WithPixelFormat(src.depthClass, [&](auto format) {
        using P = decltype(format);
        // The key is stored in the source format's own bits, so the rows compare raw pixels with
        // it.
        ctx.key = uint32_t(P::KeyBits(P::FromValue(key)));
    });
    return ctx;
}

bool ClipBlit(int32_t x, int32_t y, const RECT& srcRect, const RECT& clip, const SurfaceView& src,
              const SurfaceView& dst, RECT& dstOut, POINT& srcOrigin) {
    if (clip.right < 0 || clip.bottom < 0) return false;
    // 64-bit arithmetic keeps offsets plus widths from overflowing 32 bits.
    int64_t sl = srcRect.left, st = srcRect.top;
    int64_t dl = x, dt = y;
    int64_t w = int64_t(srcRect.right) - srcRect.left;
    int64_t h = int64_t(srcRect.bottom) - srcRect.top;
    // Cuts the pair (destination, source) to a rectangle given in destination (onDst) or
    // source coordinates.
    auto cut = [&](const RECT& r, bool onDst) {
        // These references only choose which coordinates are compared; both positions move by the
        // same amount. With x = -5 against a clip whose left edge is 0, d = 5, so dl becomes 0, sl
        // grows by 5 and w shrinks by 5.
        int64_t& l = onDst ? dl : sl;
        int64_t& t = onDst ? dt : st;
        if (l < r.left) {
            const int64_t d = r.left - l;
            dl += d, sl += d, w -= d;
        }
        if (t < r.top) {
            const int64_t d = r.top - t;
            dt += d, st += d, h -= d;
        }
        w = std::min<int64_t>(w, r.right - (onDst ? dl : sl));
        h = std::min<int64_t>(h, r.bottom - (onDst ? dt : st));
    };
    cut(clip, true);
    cut(src.Bounds(), false);
    cut(dst.Bounds(), true);
    if (w <= 0 || h <= 0) return false;
    dstOut = RECT{int32_t(dl), int32_t(dt), int32_t(dl + w), int32_t(dt + h)};
    srcOrigin = POINT{int32_t(sl), int32_t(st)};
    return true;
}
