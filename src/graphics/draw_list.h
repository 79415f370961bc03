// CDrawList: graphic objects drawn in priority order (smaller first, that is further back).
// Once per frame it collects its children's dirty rectangles and redraws only those,
// drawing every visible child clipped to each rectangle. A list can be a child of another.
//
// Walks (Update, Draw, DrawDirty) may add and remove children: an object added during a
// walk is skipped until the walk ends; one removed during a walk stays, marked, until
// then. The list holds plain pointers and never deletes its children.
#pragma once

#include <list>

#include "graphics/dirty_rect_list.h"
#include "graphics/graphic_object.h"

class CDrawList : public IGraphicObject {
public:
    CDrawList() = default;
    ~CDrawList() override = default;
    CDrawList(const CDrawList&) = delete;
    CDrawList& operator=(const CDrawList&) = delete;

    void Update() override;
    void Draw(CSurface* target, int32_t left, int32_t top, int32_t right, int32_t bottom) override;
    // Marks every visible child's whole area.
    void Invalidate() override;
    void Refresh() override;
    // Collects the children's dirty rectangles first (collecting twice adds nothing new, so
    // a query between frames loses nothing).
    int GetDirtyCount() override;
    RECT GetDirtyRect(int index) override { return m_DirtyList.GetRect(index); }
    void SetClip(int32_t left, int32_t top, int32_t right, int32_t bottom) override;
    RECT GetClip() const override { return m_Clip; }
    bool IsClipped() const override { return m_IsClip; }
    bool IsValid() const override { return true; }

    // Null and objects already present are ignored.
    void Add(IGraphicObject* object, int priority);
    // Priority = the highest present + 10, or -1000 in an empty list.
    void AddTop(IGraphicObject* object);
    void Remove(IGraphicObject* object);
    void RemoveAll();
    void SetPriority(IGraphicObject* object, int priority);
    // 0 when absent.
    int GetPriority(IGraphicObject* object) const;
    bool Contains(IGraphicObject* object) const;
    // Redraws the dirty rectangles into the target (the back buffer).
    void DrawDirty(CSurface* target);
    // Marks a rectangle of the list as dirty.
    void Invalidate(int32_t left, int32_t top, int32_t right, int32_t bottom);
    void SetPaused(IGraphicObject* object, bool paused);
    void SetHidden(IGraphicObject* object, bool hidden);
    void SetPausedAll(bool paused);
    void SetHiddenAll(bool hidden);
    bool IsPaused(IGraphicObject* object) const;
    bool IsHidden(IGraphicObject* object) const;

    CDirtyRectList& GetDirtyList() { return m_DirtyList; }

private:
    struct Entry {
        IGraphicObject* object = nullptr;
        bool paused = false;
        bool hidden = false;
        int priority = 0;
        bool addedDuringWalk = false;
        bool removed = false;

        // Taking part in the walk that runs now.
        bool IsLive() const { return !removed && !addedDuringWalk; }
    };

    Entry* _Find(IGraphicObject* object);
    const Entry* _Find(IGraphicObject* object) const;
    // The object's whole area becomes dirty in this list (also when the object itself is
    // no longer collected: removed or hidden).
    void _InvalidateObject(IGraphicObject* object);
    void _Remove(Entry& entry);
    // Sorting happens only when no walk runs, so a walk's order stays put.
    void _BeginWalk(bool sort);
    // Erases the removed entries and releases the added ones once the outermost walk ends.
    void _EndWalk();
    void _Gather();
    // Draws every live child clipped to the rectangle (hidden ones, and all of them for an
    // empty rectangle, only clear their dirty rectangles).
    void _DrawChildren(CSurface* target, const RECT& rect);
    // The walk of Draw and DrawDirty over the given rectangles (none: only clearing). The
    // own list is emptied before the children draw, so what they mark meanwhile stays for
    // the next frame.
    void _DrawWalk(CSurface* target, const RECT* rects, int count);

    std::list<Entry> m_Entries;
    CDirtyRectList m_DirtyList;
    int m_WalkDepth = 0;
    bool m_IsClip = false;
    RECT m_Clip{};
};
