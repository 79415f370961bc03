// CDirtyRectList: up to five rectangles that changed since the last draw, merged as they
// arrive; with bounds set, rectangles are cut to them and a list that covers them
// becomes "full" (one entry, the bounds).
#pragma once

#include <cstdint>

#include "platform/geometry.h"

class CDirtyRectList {
public:
    static constexpr int kMaxEntries = 5;

    CDirtyRectList() = default;
    virtual ~CDirtyRectList() = default;

    // Empties the list, clears the full flag and installs bounds set since the last Clear.
    void Clear();
    void Add(int32_t left, int32_t top, int32_t right, int32_t bottom);
    void Add(const RECT& rect) { Add(rect.left, rect.top, rect.right, rect.bottom); }
    void AddXYWH(int32_t x, int32_t y, int32_t width, int32_t height) {
        Add(x, y, x + width, y + height);
    }
    int GetCount() const { return m_Count; }
    RECT GetRect(int index) const;
    // Bounds that hold the present ones apply at once; others wait for the next Clear, so
    // that what was added under the old bounds is drawn first.
    void SetBounds(int32_t left, int32_t top, int32_t right, int32_t bottom);
    RECT GetBounds() const { return m_Bounds; }
    bool HasBounds() const { return m_HasBounds; }
    bool IsFull() const { return m_Full; }
    // Counts every rectangle that reached the list (full or not, cleared or not): a change
    // of the count between two moments means something changed in between.
    uint32_t GetAdditions() const { return m_Additions; }

private:
    struct Entry {
        RECT rect;
        int64_t area;
        bool merged;
    };

    void _MakeFull();
    void _CheckCoverage();
    void _Merge();

    Entry m_Entries[kMaxEntries] = {};
    int m_Count = 0;
    bool m_Full = false;
    bool m_HasBounds = false;
    RECT m_Bounds{};
    int64_t m_BoundsArea = 0;
    bool m_HasPending = false;
    RECT m_Pending{};
    uint32_t m_Additions = 0;
};
