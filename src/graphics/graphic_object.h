// IGraphicObject: what a draw list needs from anything it shows (pictures, filled boxes,
// other draw lists). Every object keeps the rectangles it changed since it was last drawn;
// the list collects them, redraws only those, and the object clears them when drawn.
// IPositionedObject adds position, size and opacity for objects placed on the screen;
// CPositionedObject is its base with an own dirty list.
#pragma once

#include <cstdint>

#include "graphics/dirty_rect_list.h"
#include "platform/geometry.h"

class CSurface;

class IGraphicObject {
public:
    virtual ~IGraphicObject() = default;

    // Once per frame before drawing; animated kinds advance here.
    virtual void Update() = 0;
    // Draws the part inside (left, top, right, bottom) onto the target, then clears the
    // object's dirty rectangles. An empty rectangle draws nothing but still clears.
    virtual void Draw(CSurface* target, int32_t left, int32_t top, int32_t right,
                      int32_t bottom) = 0;
    // Marks everything the object covers as dirty.
    virtual void Invalidate() = 0;
    virtual void Refresh() = 0;
    virtual int GetDirtyCount() = 0;
    virtual RECT GetDirtyRect(int index) = 0;
    virtual void SetClip(int32_t left, int32_t top, int32_t right, int32_t bottom) = 0;
    virtual RECT GetClip() const = 0;
    virtual bool IsClipped() const = 0;
    virtual bool IsValid() const = 0;
};

class IPositionedObject : public IGraphicObject {
public:
    void SetPos(int32_t x, int32_t y) { _SetPos(x, y); }
    // 0 = invisible .. 256 = opaque.
    virtual void SetAlpha(int alpha) = 0;
    virtual SIZE GetSize() const = 0;
    void GetSize(int32_t& width, int32_t& height) const {
        const SIZE size = GetSize();
        width = size.cx;
        height = size.cy;
    }
    virtual POINT GetPos() const = 0;
    void GetPos(int32_t& x, int32_t& y) const {
        const POINT pos = GetPos();
        x = pos.x;
        y = pos.y;
    }
    virtual int GetAlpha() const = 0;

protected:
    virtual void _SetPos(int32_t x, int32_t y) = 0;
};

class CPositionedObject : public IPositionedObject {
public:
    void Update() override {}
    void Refresh() override { Invalidate(); }
    int GetDirtyCount() override { return m_DirtyList.GetCount(); }
    RECT GetDirtyRect(int index) override { return m_DirtyList.GetRect(index); }
    CDirtyRectList& GetDirtyList() { return m_DirtyList; }

protected:
    CDirtyRectList m_DirtyList;
};
