/*
 * Keeps children in a std::list of entries and walks it for Update, Draw and DrawDirty. A depth
 * counter marks running walks, so Add and Remove made during one only flag entries; the outermost
 * walk's end erases removed entries and admits added ones. Each change that alters what is seen
 * (add, remove, priority, hidden) copies the object's whole area into the own dirty list. _Gather
 * tops that list up with the children's rectangles, and _DrawWalk empties it before drawing.
 */
#include "graphics/draw_list.h"

#include <algorithm>

// Linear search that also returns removed entries, so Add can revive one still waiting for the
// walk's end.
CDrawList::Entry* CDrawList::_Find(IGraphicObject* object) {
    for (Entry& entry : m_Entries) {
        if (entry.object == object) return &entry;
    }
    return nullptr;
}

const CDrawList::Entry* CDrawList::_Find(IGraphicObject* object) const {
    return const_cast<CDrawList*>(this)->_Find(object);
}

void CDrawList::_InvalidateObject(IGraphicObject* object) {
    // The object fills its own dirty list, which is then copied here; _Gather skips removed and
    // hidden entries, so without this their old area would never be redrawn.
    object->Invalidate();
    const int count = object->GetDirtyCount();
    for (int i = 0; i < count; ++i) m_DirtyList.Add(object->GetDirtyRect(i));
}

void CDrawList::_BeginWalk(bool sort) {
    // The counter counts nested walks; std::list::sort is stable, so children of equal priority
    // keep the order they were added in.
    if (m_WalkDepth++ == 0 && sort) {
        m_Entries.sort([](const Entry& a, const Entry& b) { return a.priority < b.priority; });
    }
}

void CDrawList::_EndWalk() {
    if (--m_WalkDepth > 0) return;
    // Runs only when the outermost walk ends, so no inner walk erases an entry that an outer loop
    // still refers to.
    m_Entries.remove_if([](const Entry& entry) { return entry.removed; });
    for (Entry& entry : m_Entries) entry.addedDuringWalk = false;
}

void CDrawList::Update() {
    _BeginWalk(false);
    for (Entry& entry : m_Entries) {
        // Hidden children still update; only paused ones and entries not live in this walk are
        // skipped.
        if (entry.IsLive() && !entry.paused) entry.object->Update();
    }
    _EndWalk();
}

void CDrawList::_Gather() {
    for (Entry& entry : m_Entries) {
        if (!entry.IsLive() || entry.hidden) continue;
        const int count = entry.object->GetDirtyCount();
        for (int i = 0; i < count; ++i) m_DirtyList.Add(entry.object->GetDirtyRect(i));
    }
}

int CDrawList::GetDirtyCount() {
    _Gather();
    return m_DirtyList.GetCount();
}

void CDrawList::_DrawChildren(CSurface* target, const RECT& rect) {
    for (Entry& entry : m_Entries) {
        if (!entry.IsLive()) continue;
        if (entry.hidden || rect.IsEmpty()) {
            // All zeros is the empty rectangle that tells a child to draw nothing but still clear
            // its dirty rectangles.
            entry.object->Draw(target, 0, 0, 0, 0);
        } else {
            entry.object->Draw(target, rect.left, rect.top, rect.right, rect.bottom);
        }
    }
}

void CDrawList::_DrawWalk(CSurface* target, const RECT* rects, int count) {
    _BeginWalk(true);
    _Gather();
    // Cleared after gathering and before drawing; Clear also installs bounds left pending by
    // SetBounds.
    m_DirtyList.Clear();
    if (count == 0) {
        _DrawChildren(target, RECT{});
    } else {
        for (int i = 0; i < count; ++i) {
            RECT rect = rects[i];
            if (m_IsClip) IntersectRect(rect, rect, m_Clip);
            // A rectangle outside the clip still lets every child clear its list.
            _DrawChildren(target, rect);
        }
    }
    _EndWalk();
}

void CDrawList::DrawDirty(CSurface* target) {
    _Gather();
    // Copied out because _DrawWalk clears the list before drawing; a full list yields one
    // rectangle, the bounds.
    RECT rects[CDirtyRectList::kMaxEntries];
    const int count = m_DirtyList.GetCount();
    for (int i = 0; i < count; ++i) rects[i] = m_DirtyList.GetRect(i);
    _DrawWalk(target, rects, count);
}

void CDrawList::Draw(CSurface* target, int32_t left, int32_t top, int32_t right, int32_t bottom) {
    const RECT rect{left, top, right, bottom};
    _DrawWalk(target, &rect, 1);
}

void CDrawList::Invalidate() {
    for (Entry& entry : m_Entries) {
        if (entry.IsLive() && !entry.hidden) entry.object->Invalidate();
    }
}

void CDrawList::Invalidate(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    m_DirtyList.Add(left, top, right, bottom);
}

void CDrawList::Refresh() {
    for (Entry& entry : m_Entries) {
        if (entry.IsLive()) entry.object->Refresh();
    }
}

void CDrawList::SetClip(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    m_Clip = RECT{left, top, right, bottom};
    m_IsClip = true;
    // Later rectangles are cut to the clip, and every visible child marks its whole area so it
    // repaints under the new clip.
    m_DirtyList.SetBounds(left, top, right, bottom);
    Invalidate();
}

void CDrawList::Add(IGraphicObject* object, int priority) {
    if (!object) return;
    Entry* entry = _Find(object);
    // A live entry, even one added during the running walk, means the object is already present.
    if (entry && !entry->removed) return;
    if (!entry) {
        m_Entries.push_back(Entry{});
        entry = &m_Entries.back();
        entry->object = object;
    }
    // A fresh entry, or one removed earlier in the running walk coming back.
    *entry = Entry{object, false, false, priority, m_WalkDepth > 0, false};
    _InvalidateObject(object);
}

void CDrawList::AddTop(IGraphicObject* object) {
    bool any = false;
    int highest = 0;
    for (const Entry& entry : m_Entries) {
        if (entry.removed) continue;
        // Removed entries are skipped; entries added during a walk count. Example: priorities 5
        // and 20 give 30.
        highest = any ? std::max(highest, entry.priority) : entry.priority;
        any = true;
    }
    Add(object, any ? highest + 10 : -1000);
}

void CDrawList::_Remove(Entry& entry) {
    // Invalidated before flagging, so the area the object covered is redrawn without it.
    _InvalidateObject(entry.object);
    entry.removed = true;
}

void CDrawList::Remove(IGraphicObject* object) {
    Entry* entry = object ? _Find(object) : nullptr;
    if (!entry || entry->removed) return;
    _Remove(*entry);
    // Inside a walk the entry stays, flagged, and _EndWalk erases it.
    if (m_WalkDepth == 0) m_Entries.remove_if([](const Entry& e) { return e.removed; });
}

void CDrawList::RemoveAll() {
    for (Entry& entry : m_Entries) {
        if (!entry.removed) _Remove(entry);
    }
    if (m_WalkDepth == 0) m_Entries.clear();
}

void CDrawList::SetPriority(IGraphicObject* object, int priority) {
    Entry* entry = object ? _Find(object) : nullptr;
    if (!entry || entry->removed || entry->priority == priority) return;
    entry->priority = priority;
    // A new priority changes which child covers which, so its area is redrawn; re-sorting waits
    // for the next outermost draw walk.
    _InvalidateObject(object);
}

int CDrawList::GetPriority(IGraphicObject* object) const {
    const Entry* entry = _Find(object);
    return entry && !entry->removed ? entry->priority : 0;
}

bool CDrawList::Contains(IGraphicObject* object) const {
    const Entry* entry = object ? _Find(object) : nullptr;
    return entry && !entry->removed;
}

void CDrawList::SetPaused(IGraphicObject* object, bool paused) {
    Entry* entry = object ? _Find(object) : nullptr;
    if (entry && !entry->removed) entry->paused = paused;
}

void CDrawList::SetHidden(IGraphicObject* object, bool hidden) {
    Entry* entry = object ? _Find(object) : nullptr;
    if (!entry || entry->removed || entry->hidden == hidden) return;
    entry->hidden = hidden;
    // Marked on either change: hiding must erase the old picture, showing must paint it.
    _InvalidateObject(object);
}

void CDrawList::SetPausedAll(bool paused) {
    for (Entry& entry : m_Entries) {
        if (!entry.removed) entry.paused = paused;
    }
}

void CDrawList::SetHiddenAll(bool hidden) {
    for (Entry& entry : m_Entries) {
        if (!entry.removed && entry.hidden != hidden) {
            entry.hidden = hidden;
            _InvalidateObject(entry.object);
        }
    }
}

bool CDrawList::IsPaused(IGraphicObject* object) const {
    const Entry* entry = _Find(object);
    return entry && !entry->removed && entry->paused;
}

bool CDrawList::IsHidden(IGraphicObject* object) const {
    const Entry* entry = _Find(object);
    return entry && !entry->removed && entry->hidden;
}
