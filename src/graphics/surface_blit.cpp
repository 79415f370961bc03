// CSurface's blit family: clip, lock both surfaces, run the routine, notify the change.
#include <algorithm>

#include "graphics/blend_modes.h"
#include "graphics/rule_image.h"
#include "graphics/surface.h"
#include "graphics/surface_lock.h"
#include "platform/clock.h"
#include "platform/log.h"

namespace {

// Only width and height are compared, so {0,0,10,10} and {5,5,15,15} count as equal size; this
// decides between the plain and the scaled routines.
bool SameSize(const RECT& a, const RECT& b) {
    return a.Width() == b.Width() && a.Height() == b.Height();
}

// Both surfaces locked and described for the length of one operation.
class BlitSession {
public:
    // caller: the __PRETTY_FUNCTION__ of the operation, for its log line.
    BlitSession(ISurface* dst, ISurface* src, int opacity, const char* caller)
        : m_DstLock(dst), m_SrcLock(src == dst ? nullptr : src) {
        // When source and destination are the same surface, only the destination lock is taken, so
        // the surface is locked once. Any early return leaves m_Ready false, and the locks already
        // held are undone by their destructors when the session ends.
        if (!m_DstLock || (src != dst && !m_SrcLock)) return;
        if (!MakeSurfaceView(dst, m_Job.dst) || !MakeSurfaceView(src, m_Job.src)) return;
        // Mixed depth classes refuse the whole operation. The level check comes first, so GetBpp
        // and the formatting only run when the warning is logged.
        if (m_Job.dst.depthClass != m_Job.src.depthClass) {
            if (platform::IsLogged(platform::LogLevel::Warning)) {
                platform::LogDiagnostic(platform::LogLevel::Warning, caller,
                                        "source (%d bpp) and destination (%d bpp) depths differ",
                                        src->GetBpp(), dst->GetBpp());
            }
            return;
        }
        m_Job.ctx = MakeBlendContext(src, m_Job.src, opacity);
        m_Job.dstAlpha = m_Job.dst.mode == kTransAlpha;
        m_Ready = true;
    }
    bool IsReady() const { return m_Ready; }
    const BlendJob& Job() const { return m_Job; }

private:
    // The locks are declared before m_Job, so both exist when the constructor builds the views,
    // and they are destroyed only after the job.
    CSurfaceLock m_DstLock;
    CSurfaceLock m_SrcLock;
    BlendJob m_Job;
    bool m_Ready = false;
};

bool IsDrawable(ISurface* dst, ISurface* src) {
    return dst->IsCreated() && src && src->IsCreated();
}

// The result is empty when the clip has a negative right or bottom, or when either intersection is
// empty. Example: r {0,0,100,50}, clip {10,10,60,60} and bounds {0,0,40,40} give {10,10,60,50},
// then {10,10,40,40}.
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
        // The session lives in its own block, so both surfaces are unlocked again before
        // OnBlitDrawn notifies the change.
        BlitSession session(this, source, opacity, __PRETTY_FUNCTION__);
        if (!session.IsReady()) return false;
        changed = DrawBlit(session.Job(), x, y, srcRect, clip);
    }
    // An empty changed rectangle means nothing was drawn, so the call returns false and sends no
    // notification.
    if (changed.IsEmpty()) return false;
    OnBlitDrawn(source, changed);
    return true;
}

bool CSurface::StretchBlt(ISurface* source, const RECT& dstRect, const RECT& srcRect,
                          const RECT& clip, int opacity) {
    // Equal sizes take Blt's path, so this change is reported through OnBlitDrawn rather than
    // OnStretchDrawn.
    if (SameSize(dstRect, srcRect))
        return Blt(source, dstRect.left, dstRect.top, srcRect, clip, opacity);
    if (!IsDrawable(this, source)) return false;
    RECT changed;
    {
        BlitSession session(this, source, opacity, __PRETTY_FUNCTION__);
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
    // An unknown mode is logged at debug level and refused before anything is locked.
    const SBlendModeRow* row = FindBlendMode(mode);
    if (!row) {
        KLOG_DEBUG("unknown blend mode %d", mode);
        return false;
    }
    const bool scaled = !SameSize(dstRect, srcRect);
    // Scaling is possible only for modes with a drawScaled routine; the others fail here without
    // locking.
    if (scaled && !row->drawScaled) return false;
    RECT changed;
    {
        BlitSession session(this, source, opacity, __PRETTY_FUNCTION__);
        if (!session.IsReady()) return false;
        if (scaled) {
            changed = row->drawScaled(session.Job(), dstRect, srcRect, clip);
        } else {
            // Seeded modes get the current clock reading as their seed; all other modes get 0.
            const uint32_t seed = row->seeded ? platform::GetClock().Now() : 0;
            changed = row->draw(session.Job(), SBlendCall{dstRect, srcRect, clip, param, seed});
        }
    }
    if (changed.IsEmpty()) return false;
    // The notification follows the routine used: scaled draws are reported as stretches, the rest
    // as blits.
    if (scaled) {
        OnStretchDrawn(source, changed);
    } else {
        OnBlitDrawn(source, changed);
    }
    return true;
}

RECT CSurface::GetBlendBounds(int mode, ISurface* source, const RECT& dstRect, const RECT& srcRect,
                              const RECT& clip, int opacity, int param) {
    // Works from sizes alone, without locking or drawing; only the width and height of the two
    // views are filled below.
    const SBlendModeRow* row = FindBlendMode(mode);
    if (!row || !IsDrawable(this, source)) return RECT{};
    SurfaceView dst, src;
    GetSize(dst.width, dst.height);
    source->GetSize(src.width, src.height);
    const RECT bounds = dst.Bounds();
    if (!SameSize(dstRect, srcRect)) {
        // A scaled mode's bound is the destination rectangle cut by the clip and the surface,
        // provided IsScalable accepts the pair.
        if (!row->drawScaled || !IsScalable(dstRect, srcRect)) return RECT{};
        return ClipToArea(dstRect, clip, bounds);
    }
    RECT area;
    // A mode with a spread routine reports its own area, which is then clipped the same way.
    if (row->spread && row->spread(dstRect, srcRect, param, area))
        return ClipToArea(area, clip, bounds);
    // The source rectangle clipped as Blt clips it.
    RECT plain;
    POINT origin;
    if (!ClipBlit(dstRect.left, dstRect.top, srcRect, clip, src, dst, plain, origin)) return RECT{};
    if (!row->ruleImage) return plain;
    int32_t ruleW = 0, ruleH = 0;
    GetSpriteRuleImage().GetSize(ruleW, ruleH);
    // Rule-image modes are bounded by the rule image placed at the destination's top-left. A 64x32
    // rule with dstRect at (10,20) gives {10,20,74,52}, which is then intersected with the clipped
    // rectangle.
    const RECT rule{dstRect.left, dstRect.top, dstRect.left + ruleW, dstRect.top + ruleH};
    return IntersectRect(area, plain, rule) ? area : RECT{};
}
