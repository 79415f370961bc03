/*
 * Whole-surface transition. Start copies the target into a before copy and an after copy at the
 * target's depth. GetDrawTarget sends the scene's drawing into the after copy, Step advances the
 * tween, and Update mixes both copies into a destination. The owner calls Step and Update each
 * frame, because Update never advances the tween. Once the tween is at its end, Update finishes:
 * the after copy is blitted to the target and both copies are released.
 */
#include "graphics/transition_surface.h"

#include "graphics/transition.h"
#include "platform/log.h"

CSurfaceTransition::~CSurfaceTransition() {
    Finish();
}

void CSurfaceTransition::Start(int kind, int frames) {
    m_Before.Release();
    m_After.Release();
    if (!m_Target || !m_Target->IsCreated()) {
        // The copies are already released here, so Finish only clears the active flag.
        Finish();
        return;
    }
    const SIZE size = m_Target->GetSize();
    // The copies are working memory of this transition, not pictures to restore.
    m_Before.SetAutoRestore(false);
    m_After.SetAutoRestore(false);
    const RECT whole{0, 0, size.cx, size.cy};
    // At the target's own depth (the desktop's, for the back buffer), so that the copies can
    // always be taken and put back.
    const int bpp = m_Target->GetBpp();
    if (!m_Before.Create(size.cx, size.cy, bpp) || !m_After.Create(size.cx, size.cy, bpp)) {
        KLOG_ERROR("cannot create the copies (%d x %d)", size.cx, size.cy);
        Finish();
        return;
    }
    // Both copies start equal to the target, so a scene that redraws only part of the picture
    // still leaves a whole new picture in the after copy.
    m_Before.Blt(m_Target, 0, 0, whole, whole, 256);
    m_After.Blt(m_Target, 0, 0, whole, whole, 256);
    m_Kind = kind;
    // Kind 0 gives one step: one Step reaches the end, and the next Update finishes.
    m_Tween.Start(0, 1024, kind == 0 ? 0 : frames);
    m_Active = 1;
}

CSurface* CSurfaceTransition::GetDrawTarget() {
    return IsActive() ? &m_After : m_Target;
}

void CSurfaceTransition::Update() {
    Update(m_Target);
}

void CSurfaceTransition::Update(CSurface* destination) {
    if (!IsActive()) return;
    // The end is checked before mixing, so the final value 1024 is never mixed; Finish puts the
    // after copy in place instead.
    if (m_Tween.IsAtEnd()) {
        Finish();
        return;
    }
    if (!destination) return;
    const SIZE size = m_Before.GetSize();
    Transition(*destination, m_Kind, &m_Before, &m_After, 0, 0, 0, 0, 0, 0, size.cx, size.cy,
               RECT{0, 0, size.cx, size.cy}, m_Tween.GetValue());
}

void CSurfaceTransition::Finish() {
    // The IsCreated check covers a Start that failed after releasing the copies: nothing is
    // written back then.
    if (IsActive() && m_Target && m_After.IsCreated()) {
        const SIZE size = m_After.GetSize();
        const RECT whole{0, 0, size.cx, size.cy};
        m_Target->Blt(&m_After, 0, 0, whole, whole, 256);
    }
    m_Active = 0;
    m_Before.Release();
    m_After.Release();
}

void CSurfaceTransition::Step() {
    if (IsActive()) m_Tween.Next();
}

bool CSurfaceTransition::IsReady() const {
    return m_Target && m_Before.IsCreated() && m_After.IsCreated();
}
