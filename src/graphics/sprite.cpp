/*
 * Keeps a picture object's surface, rectangles, clip, alpha and blend state, and records in its
 * own dirty list every area a change touches. Setters go through _Set or the same pattern:
 * invalidate the old area, store the value, invalidate the new area, so both where it was and
 * where it is get redrawn. Invalidate takes its area from _GetArea, which is the destination or
 * the blend mode's reach, cut to the clip. Draw blits into the target within the requested
 * rectangle and then clears the list. Attach, Create and Load release first, then _Show resets
 * every setting and marks the new area.
 */
#include "graphics/sprite.h"

#include <algorithm>

#include "graphics/blend_modes.h"

CSprite::~CSprite() {
    m_OwnSurface.Release();
}

template <class T>
void CSprite::_Set(T& field, const T& value) {
    if (field == value) return;
    Invalidate();
    field = value;
    Invalidate();
}

bool CSprite::IsValid() const {
    return m_Surface && m_Surface->IsCreated();
}

SIZE CSprite::GetSize() const {
    return IsValid() ? m_Surface->GetSize() : SIZE{};
}

SIZE CSprite::_GetPlacedSize() const {
    return GetSize();
}

void CSprite::_SetPos(int32_t x, int32_t y) {
    const SIZE size = _GetPlacedSize();
    SetDestRect(x, y, x + size.cx, y + size.cy);
}

void CSprite::SetAlpha(int alpha) {
    // At alpha 0 Draw skips the blit; values outside 0..256 are clamped first.
    _Set(m_Alpha, std::clamp(alpha, 0, 256));
}

void CSprite::SetDestRect(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    _Set(m_DestRect, RECT{left, top, right, bottom});
}

void CSprite::SetSrcRect(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    _SetSrc(RECT{left, top, right, bottom});
}

void CSprite::_SetSrc(const RECT& src) {
    _Set(m_SrcRect, src);
}

void CSprite::SetBlend(int mode, int param) {
    // Three fields change together here. The early return applies only when blending is already on
    // with the same mode and parameter.
    if (m_IsBlend && m_BlendMode == mode && m_BlendParam == param) return;
    Invalidate();
    m_IsBlend = true;
    m_BlendMode = mode;
    m_BlendParam = param;
    Invalidate();
}

void CSprite::ClearBlend() {
    _Set(m_IsBlend, false);
}

void CSprite::SetClip(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    Invalidate();
    m_Clip = RECT{left, top, right, bottom};
    m_IsClip = true;
    m_DirtyList.SetBounds(left, top, right, bottom);
    Invalidate();
}

RECT CSprite::_GetBlendArea() const {
    const SBlendModeRow* row = FindBlendMode(m_BlendMode);
    // Only the scaling modes draw at a different size.
    if (m_DestRect.Width() != m_SrcRect.Width() || m_DestRect.Height() != m_SrcRect.Height())
        return row && row->drawScaled ? m_DestRect : RECT{};
    return BlendReach(row, m_DestRect, m_SrcRect, m_BlendParam);
}

RECT CSprite::_GetArea() const {
    if (!IsValid()) return RECT{};
    const RECT area = m_IsBlend ? _GetBlendArea() : m_DestRect;
    if (!m_IsClip) return area;
    RECT clipped;
    IntersectRect(clipped, area, m_Clip);
    return clipped;
}

void CSprite::Invalidate() {
    const RECT area = _GetArea();
    if (!area.IsEmpty()) m_DirtyList.Add(area);
}

void CSprite::Draw(CSurface* target, int32_t left, int32_t top, int32_t right, int32_t bottom) {
    RECT work{left, top, right, bottom};
    // The requested rectangle is cut to the clip first, so a request wholly outside the clip skips
    // the blit.
    if (m_IsClip) IntersectRect(work, work, m_Clip);
    if (target && IsValid() && m_Alpha > 0 && !work.IsEmpty()) {
        if (m_IsBlend) {
            target->BlendBlt(m_BlendMode, m_Surface, m_DestRect, m_SrcRect, work, m_Alpha,
                             m_BlendParam);
        } else {
            target->StretchBlt(m_Surface, m_DestRect, m_SrcRect, work, m_Alpha);
        }
    }
    // Cleared even when nothing was drawn, so an invisible sprite does not ask for a
    // redraw of its area every frame.
    m_DirtyList.Clear();
}

bool CSprite::_Show(ISurface* surface) {
    // A clip set before no longer limits the dirty rectangles from the next Clear on.
    constexpr int32_t kFar = 1 << 30;
    // Bounds of plus or minus 2^30 lift the old clip's limit on the list.
    if (m_IsClip) m_DirtyList.SetBounds(-kFar, -kFar, kFar, kFar);
    m_Surface = surface;
    const SIZE size = IsValid() ? m_Surface->GetSize() : SIZE{};
    m_Alpha = 256;
    m_DestRect = RECT{0, 0, size.cx, size.cy};
    m_SrcRect = m_DestRect;
    m_IsClip = false;
    m_Clip = RECT{};
    m_IsBlend = false;
    m_BlendMode = 0;
    m_BlendParam = 0;
    Invalidate();
    return IsValid();
}

void CSprite::Release() {
    // Invalidate runs while the surface is still set, because _GetArea is empty once IsValid
    // fails.
    Invalidate();
    m_Surface = nullptr;
    m_OwnSurface.Release();
}

bool CSprite::Attach(ISurface* surface) {
    Release();
    return _Show(surface);
}

bool CSprite::Create(int32_t width, int32_t height, int bpp, bool flag) {
    Release();
    // On failure _Show(nullptr) still resets every setting, and it returns false.
    if (!m_OwnSurface.Create(width, height, bpp, flag)) return _Show(nullptr);
    return _Show(&m_OwnSurface);
}

bool CSprite::Load(const std::string& fileName, int bpp, bool flag) {
    Release();
    if (!m_OwnSurface.Load(fileName, bpp, flag)) return _Show(nullptr);
    return _Show(&m_OwnSurface);
}
