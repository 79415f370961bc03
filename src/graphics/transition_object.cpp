/*
 * Wraps a draw list so that a started transition mixes the picture from before Start with what the
 * list draws afterwards. Start draws the list whole into m_Before and copies that into m_After.
 * Each Update advances the tween and sets the render-pending flag. Draw then lets the list draw
 * its changed parts into m_After once, and mixes both copies into the target. While active, the
 * object reports its whole area as dirty; _Finish releases the copies.
 */
#include "graphics/transition_object.h"

#include "graphics/transition.h"
#include "platform/log.h"

void CTransitionObject::SetObject(CDrawList* object, int32_t width, int32_t height) {
    _Finish();
    m_Object = object;
    m_Width = width;
    m_Height = height;
}

void CTransitionObject::Update() {
    if (IsActive()) {
        m_Tween.Next();
        if (m_Tween.IsAtEnd()) _Finish();
    }
    if (m_Object) m_Object->Update();
    // Set even when inactive; Draw reads it only while a transition runs.
    m_RenderPending = 1;
}

void CTransitionObject::Draw(CSurface* target, int32_t left, int32_t top, int32_t right,
                             int32_t bottom) {
    if (!m_Object) return;
    if (!IsActive()) {
        m_Object->Draw(target, left, top, right, bottom);
        return;
    }
    if (m_RenderPending) {
        // The new picture accumulates in the after copy.
        m_RenderPending = 0;
        // DrawDirty redraws only changed parts, so earlier frames' drawing stays in the copy.
        m_Object->DrawDirty(&m_After);
    }
    if (target && !m_Tween.IsAtEnd()) {
        Transition(*target, m_Kind, &m_Before, &m_After, 0, 0, 0, 0, 0, 0, m_Width, m_Height,
                   RECT{left, top, right, bottom}, m_Tween.GetValue());
    }
}

void CTransitionObject::Invalidate() {
    if (m_Object) m_Object->Invalidate();
}

void CTransitionObject::Refresh() {
    if (m_Object) m_Object->Refresh();
}

int CTransitionObject::GetDirtyCount() {
    if (IsActive()) return 1;
    return m_Object ? m_Object->GetDirtyCount() : 0;
}

RECT CTransitionObject::GetDirtyRect(int index) {
    if (IsActive()) return index == 0 ? RECT{0, 0, m_Width, m_Height} : RECT{};
    return m_Object ? m_Object->GetDirtyRect(index) : RECT{};
}

void CTransitionObject::SetClip(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    if (m_Object) m_Object->SetClip(left, top, right, bottom);
}

RECT CTransitionObject::GetClip() const {
    return m_Object ? m_Object->GetClip() : RECT{};
}

bool CTransitionObject::IsClipped() const {
    return m_Object && m_Object->IsClipped();
}

void CTransitionObject::Start(int kind, int frames) {
    _Finish();
    if (!m_Object) return;
    m_Before.SetAutoRestore(false);
    m_After.SetAutoRestore(false);
    if (!m_Before.Create(m_Width, m_Height) || !m_After.Create(m_Width, m_Height)) {
        KLOG_ERROR("cannot create the copies (%d x %d)", m_Width, m_Height);
        _Finish();
        return;
    }
    // The old picture, drawn whole.
    m_Object->Invalidate();
    m_Object->DrawDirty(&m_Before);
    const RECT whole{0, 0, m_Width, m_Height};
    // The after copy starts as the old picture, so the list's dirty-only drawing completes it into
    // the new one.
    m_After.Blt(&m_Before, 0, 0, whole, whole, 256);
    m_Kind = kind;
    // Kind 0 gives 0 frames, which the tween reads as one step: the Update below moves to step 1,
    // which is the end, and finishes at once.
    m_Tween.Start(0, 1024, kind == 0 ? 0 : frames);
    m_Active = 1;
    Update();
}

void CTransitionObject::_Finish() {
    // The list is invalidated only after a running transition, so its next plain Draw repaints
    // everything the mix had covered.
    if (IsActive() && m_Object) m_Object->Invalidate();
    m_Active = 0;
    m_Before.Release();
    m_After.Release();
}
