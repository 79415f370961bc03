// CBoxObject: a rectangle filled with one colour (a COLORREF). It has no opacity; its clip
// is its rectangle.
#pragma once

#include "graphics/graphic_object.h"
#include "platform/geometry.h"

// The position is always the rectangle's top-left. Width and height are cached from the last
// SetRect, so moving the box keeps its size.
class CBoxObject : public CPositionedObject {
public:
    void Draw(CSurface* target, int32_t left, int32_t top, int32_t right, int32_t bottom) override;
    void Invalidate() override;
    // The clip and the rectangle are the same, so setting the clip moves and resizes the box.
    void SetClip(int32_t left, int32_t top, int32_t right, int32_t bottom) override {
        SetRect(left, top, right, bottom);
    }
    RECT GetClip() const override { return m_Rect; }
    bool IsClipped() const override { return false; }
    bool IsValid() const override { return true; }

    // Alpha requests are ignored, and GetAlpha always reports the fixed value 256.
    void SetAlpha(int alpha) override {}
    SIZE GetSize() const override { return SIZE{m_Width, m_Height}; }
    POINT GetPos() const override { return POINT{m_Rect.left, m_Rect.top}; }
    int GetAlpha() const override { return 256; }
    using IPositionedObject::GetPos;
    using IPositionedObject::GetSize;

    // Keeps the top-left.
    void SetSize(int32_t width, int32_t height) { _SetSize(width, height); }
    void SetRect(int32_t left, int32_t top, int32_t right, int32_t bottom);
    void SetColor(COLORREF color);
    COLORREF GetColor() const { return m_Color; }

protected:
    // Keeps the size.
    void _SetPos(int32_t x, int32_t y) override;
    // SetSize goes through this virtual, so a derived class can change how a resize maps onto
    // SetRect.
    virtual void _SetSize(int32_t width, int32_t height);

private:
    COLORREF m_Color = 0;
    RECT m_Rect{};
    int32_t m_Width = 0;
    int32_t m_Height = 0;
};
