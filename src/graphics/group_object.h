// CGroupObject: a graphic object made of other graphic objects. Drawing, dirty rectangles and
// clipping all go to its own draw list; kinds add their parts to the list and their per-frame
// work to Update.
#pragma once

#include "graphics/draw_list.h"

class CGroupObject : public IGraphicObject {
public:
    void Update() override { m_Group.Update(); }
    void Draw(CSurface* target, int32_t left, int32_t top, int32_t right, int32_t bottom) override {
        m_Group.Draw(target, left, top, right, bottom);
    }
    void Invalidate() override { m_Group.Invalidate(); }
    void Refresh() override { m_Group.Refresh(); }
    int GetDirtyCount() override { return m_Group.GetDirtyCount(); }
    RECT GetDirtyRect(int index) override { return m_Group.GetDirtyRect(index); }
    void SetClip(int32_t left, int32_t top, int32_t right, int32_t bottom) override {
        m_Group.SetClip(left, top, right, bottom);
    }
    RECT GetClip() const override { return m_Group.GetClip(); }
    bool IsClipped() const override { return m_Group.IsClipped(); }
    bool IsValid() const override { return true; }

    CDrawList& GetGroup() { return m_Group; }

protected:
    CDrawList m_Group;
};
