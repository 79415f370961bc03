// CSurface's blit family: clip, lock both surfaces, run the routine, notify the change.
#include <algorithm>

#include "graphics/blend_ops.h"
#include "graphics/rule_image.h"
#include "graphics/surface.h"
#include "graphics/surface_lock.h"
#include "platform/clock.h"
#include "platform/log.h"

namespace {

constexpr int kOrderedThresholds[16] = {256, 640, 128, 768, 896,  512, 1024, 384,
                                        128, 768, 256, 640, 1024, 384, 896,  512};
constexpr int kSpiralThresholds[16] = {64,  128,  192, 256, 768, 832, 896, 320,
                                       704, 1024, 960, 384, 640, 576, 512, 448};

bool SameSize(const RECT& a, const RECT& b) {
    return a.Width() == b.Width() && a.Height() == b.Height();
}

// Both surfaces locked and described for the length of one operation.
class BlitSession {
public:
    BlitSession(ISurface* dst, ISurface* src, int opacity, const char* who)
        : m_DstLock(dst), m_SrcLock(src == dst ? nullptr : src) {
        if (!m_DstLock || (src != dst && !m_SrcLock)) return;
        if (!MakeSurfaceView(dst, m_Job.dst) || !MakeSurfaceView(src, m_Job.src)) return;
        if (m_Job.dst.depthClass != m_Job.src.depthClass) {
            KLOG_WARN("%s 転送元と転送先の色深度が異なります (%d, %d bpp)", who, dst->GetBpp(),
                      src->GetBpp());
            return;
        }
        m_Job.ctx = MakeBlendContext(src, m_Job.src, opacity);
        m_Job.dstAlpha = m_Job.dst.mode == kTransAlpha;
        m_Ready = true;
    }
    bool IsReady() const { return m_Ready; }
    const BlendJob& Job() const { return m_Job; }

private:
    CSurfaceLock m_DstLock;
    CSurfaceLock m_SrcLock;
    BlendJob m_Job;
    bool m_Ready = false;
};

bool IsDrawable(ISurface* dst, ISurface* src) {
    return dst->IsCreated() && src && src->IsCreated();
}

RECT ClipToArea(const RECT& r, const RECT& clip, const RECT& bounds) {
    RECT a, b;
    if (clip.right < 0 || clip.bottom < 0 || !IntersectRect(a, r, clip) ||
        !IntersectRect(b, a, bounds))
        return RECT{};
    return b;
}

}  // namespace

bool CSurface::Blt(ISurface* source, int32_t x, int32_t y, const RECT& srcRect, const RECT& clip,
                   int opacity) {
    if (!IsDrawable(this, source)) return false;
    RECT changed;
    {
        BlitSession session(this, source, opacity, "CSurface::Blt()");
        if (!session.IsReady()) return false;
        changed = DrawBlit(session.Job(), x, y, srcRect, clip);
    }
    if (changed.IsEmpty()) return false;
    OnBlitDrawn(source, changed);
    return true;
}

bool CSurface::StretchBlt(ISurface* source, const RECT& dstRect, const RECT& srcRect,
                          const RECT& clip, int opacity) {
    if (SameSize(dstRect, srcRect))
        return Blt(source, dstRect.left, dstRect.top, srcRect, clip, opacity);
    if (!IsDrawable(this, source)) return false;
    RECT changed;
    {
        BlitSession session(this, source, opacity, "CSurface::StretchBlt()");
        if (!session.IsReady()) return false;
        changed = DrawPointScaled(session.Job(), dstRect, srcRect, clip);
    }
    if (changed.IsEmpty()) return false;
    OnStretchDrawn(source, changed);
    return true;
}

bool CSurface::BlendBlt(int mode, ISurface* source, const RECT& dstRect, const RECT& srcRect,
                        const RECT& clip, int opacity, int param) {
    if (!IsDrawable(this, source)) return false;
    const bool scaled = !SameSize(dstRect, srcRect);
    if (scaled && mode != 0 && mode != 1) return false;
    RECT changed{};
    {
        BlitSession session(this, source, opacity, "CSurface::BlendBlt()");
        if (!session.IsReady()) return false;
        const BlendJob& job = session.Job();
        const int32_t x = dstRect.left, y = dstRect.top;
        if (scaled) {
            changed = mode == 0 ? DrawPointScaled(job, dstRect, srcRect, clip)
                                : DrawBilinearScaled(job, dstRect, srcRect, clip);
        } else {
            switch (mode) {
                case 0:
                case 1:
                    changed = DrawBlit(job, x, y, srcRect, clip);
                    break;
                case 2:
                case 3:
                    changed = DrawRotated(job, dstRect, srcRect, clip, param);
                    break;
                case 4:
                    changed = DrawRuleBlend(job, x, y, srcRect, clip, param);
                    break;
                case 5:
                    changed = DrawBlinds(job, x, y, srcRect, clip, param, false);
                    break;
                case 6:
                    changed = DrawBlinds(job, x, y, srcRect, clip, param, true);
                    break;
                case 7:
                    changed =
                        DrawCellDissolve(job, x, y, srcRect, clip, param, kOrderedThresholds, 64);
                    break;
                case 8:
                    changed =
                        DrawCellDissolve(job, x, y, srcRect, clip, param, kSpiralThresholds, 32);
                    break;
                case 9:
                    changed = DrawRandomDissolve(job, x, y, srcRect, clip, param,
                                                 platform::GetClock().Now());
                    break;
                case 10:
                    changed = DrawBlur(job, x, y, srcRect, clip, param);
                    break;
                case 11:
                    changed = DrawMosaic(job, x, y, srcRect, clip, param);
                    break;
                case 12:
                case 13:
                    changed = DrawScatter(job, x, y, srcRect, clip, param, mode == 13,
                                          platform::GetClock().Now());
                    break;
                default:
                    KLOG_DEBUG("unknown blend mode %d", mode);
                    break;
            }
        }
    }
    if (changed.IsEmpty()) return false;
    if (scaled) {
        OnStretchDrawn(source, changed);
    } else {
        OnBlitDrawn(source, changed);
    }
    return true;
}

RECT CSurface::GetBlendBounds(int mode, ISurface* source, const RECT& dstRect, const RECT& srcRect,
                              const RECT& clip, int opacity, int param) {
    if (!IsDrawable(this, source)) return RECT{};
    SurfaceView dst, src;
    GetSize(dst.width, dst.height);
    source->GetSize(src.width, src.height);
    const RECT bounds = dst.Bounds();
    if (!SameSize(dstRect, srcRect)) {
        if ((mode != 0 && mode != 1) || dstRect.Width() < 2 || dstRect.Height() < 2 ||
            srcRect.Width() < 2 || srcRect.Height() < 2) {
            return RECT{};
        }
        return ClipToArea(dstRect, clip, bounds);
    }
    const int32_t x = dstRect.left, y = dstRect.top;
    RECT plain;
    POINT origin;
    if (mode == 2 || mode == 3)
        return ClipToArea(RotationBounds(dstRect, srcRect, param), clip, bounds);
    if (mode == 10 && param > 1) {
        const int b = param;
        const RECT grown{x - b / 2, y - b / 2, x + srcRect.Width() + (b - 1 - b / 2),
                         y + srcRect.Height() + (b - 1 - b / 2)};
        return ClipToArea(grown, clip, bounds);
    }
    if ((mode == 12 || mode == 13) && param > 0)
        return ClipToArea(ScatterBounds(x, y, srcRect, param), clip, bounds);
    if (mode < 0 || mode > 13 || !ClipBlit(x, y, srcRect, clip, src, dst, plain, origin))
        return RECT{};
    if (mode == 4) {
        int32_t ruleW = 0, ruleH = 0;
        GetSpriteRuleImage().GetSize(ruleW, ruleH);
        RECT covered;
        if (!IntersectRect(covered, plain, RECT{x, y, x + ruleW, y + ruleH})) return RECT{};
        return covered;
    }
    return plain;
}
