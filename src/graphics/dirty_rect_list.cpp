#include "graphics/dirty_rect_list.h"

#include <algorithm>

namespace {
// In 64 bits from the start: an unbounded list spans more than an int32_t.
int64_t AreaOf(const RECT& r) {
    return (int64_t(r.right) - r.left) * (int64_t(r.bottom) - r.top);
}
bool Touches(const RECT& a, const RECT& b) {
    return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}
bool ContainsRect(const RECT& outer, const RECT& inner) {
    return outer.left <= inner.left && outer.top <= inner.top && outer.right >= inner.right &&
           outer.bottom >= inner.bottom;
}
RECT BoundingBox(const RECT& a, const RECT& b) {
    return RECT{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                std::max(a.bottom, b.bottom)};
}
}  // namespace

void CDirtyRectList::Clear() {
    m_Count = 0;
    m_Full = false;
    if (m_HasPending) {
        m_Bounds = m_Pending;
        m_BoundsArea = AreaOf(m_Pending);
        m_HasBounds = true;
        m_HasPending = false;
    }
}

void CDirtyRectList::SetBounds(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    const RECT bounds{left, top, right, bottom};
    if (m_HasBounds && ContainsRect(bounds, m_Bounds)) {
        // Wider bounds hold everything added under the old ones, so they apply at once:
        // otherwise the area they uncover would be cut from the rectangles that follow and
        // never drawn. The full entry (the old bounds) stays as an ordinary one.
        m_Bounds = bounds;
        m_BoundsArea = AreaOf(bounds);
        m_Full = false;
        m_HasPending = false;
        return;
    }
    m_Pending = bounds;
    m_HasPending = true;
}

RECT CDirtyRectList::GetRect(int index) const {
    if (index < 0 || index >= m_Count) return RECT{};
    return m_Entries[index].rect;
}

void CDirtyRectList::_MakeFull() {
    m_Full = true;
    m_Count = 1;
    m_Entries[0] = Entry{m_Bounds, m_BoundsArea, false};
}

void CDirtyRectList::_CheckCoverage() {
    if (!m_HasBounds) return;
    int64_t sum = 0;
    for (int i = 0; i < m_Count; ++i) sum += m_Entries[i].area;
    if (sum >= m_BoundsArea) _MakeFull();
}

void CDirtyRectList::_Merge() {
    for (int i = 0; i < m_Count; ++i) {
        if (m_Entries[i].merged) continue;
        // Keep growing entry i while any other entry overlaps or touches it.
        for (bool grown = true; grown;) {
            grown = false;
            for (int j = 0; j < m_Count; ++j) {
                if (j == i || m_Entries[j].merged || !Touches(m_Entries[i].rect, m_Entries[j].rect))
                    continue;
                m_Entries[i].rect = BoundingBox(m_Entries[i].rect, m_Entries[j].rect);
                m_Entries[i].area = AreaOf(m_Entries[i].rect);
                m_Entries[j].merged = true;
                grown = true;
            }
        }
    }
    int kept = 0;
    for (int i = 0; i < m_Count; ++i) {
        if (!m_Entries[i].merged) m_Entries[kept++] = m_Entries[i];
    }
    m_Count = kept;
    _CheckCoverage();
}

void CDirtyRectList::Add(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    RECT r{left, top, right, bottom};
    if (m_HasBounds) {
        r.left = std::max(r.left, m_Bounds.left);
        r.top = std::max(r.top, m_Bounds.top);
        r.right = std::min(r.right, m_Bounds.right);
        r.bottom = std::min(r.bottom, m_Bounds.bottom);
    }
    // Empty and inverted rectangles carry nothing to redraw.
    if (r.right <= r.left || r.bottom <= r.top) return;
    ++m_Additions;
    if (m_Full) return;
    const Entry entry{r, AreaOf(r), false};
    if (m_Count == 0) {
        m_Entries[0] = entry;
        m_Count = 1;
        _CheckCoverage();
        return;
    }
    for (int i = 0; i < m_Count; ++i) {
        if (ContainsRect(m_Entries[i].rect, r)) return;
    }
    m_Entries[m_Count++] = entry;
    if (m_Count >= kMaxEntries) {
        if (m_HasBounds) {
            _MakeFull();
        } else {
            RECT box = m_Entries[0].rect;
            for (int i = 1; i < m_Count; ++i) box = BoundingBox(box, m_Entries[i].rect);
            m_Count = 1;
            m_Entries[0] = Entry{box, AreaOf(box), false};
        }
        return;
    }
    _Merge();
}
