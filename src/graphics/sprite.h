// CSprite: a picture object. Shows a surface (an outside one, or its own loaded or created
// one) at a destination rectangle, cut from a source rectangle, optionally clipped, faded
// (alpha 0..256) or drawn with one of the blend modes of the blit family. Every change of
// what it shows marks the old and the new area dirty; an unchanged value marks nothing.
#pragma once

#include <string>

#include "graphics/graphic_object.h"
#include "graphics/surface.h"

class CSprite : public CPositionedObject {
public:
    CSprite() = default;
    ~CSprite() override;
    CSprite(const CSprite&) = delete;
    CSprite& operator=(const CSprite&) = delete;

    void Draw(CSurface* target, int32_t left, int32_t top, int32_t right, int32_t bottom) override;
    void Invalidate() override;
    // Clips drawing to the rectangle; the dirty rectangles are cut to it from the next Clear.
    void SetClip(int32_t left, int32_t top, int32_t right, int32_t bottom) override;
    RECT GetClip() const override { return m_Clip; }
    bool IsClipped() const override { return m_IsClip; }
    bool IsValid() const override;

    void SetAlpha(int alpha) override;
    SIZE GetSize() const override;
    POINT GetPos() const override { return POINT{m_DestRect.left, m_DestRect.top}; }
    int GetAlpha() const override { return m_Alpha; }
    using IPositionedObject::GetPos;
    using IPositionedObject::GetSize;

    void SetDestRect(int32_t left, int32_t top, int32_t right, int32_t bottom);
    virtual void SetSrcRect(int32_t left, int32_t top, int32_t right, int32_t bottom);
    // Blend mode and parameter of CSurface::BlendBlt.
    void SetBlend(int mode, int param);
    void ClearBlend();
    RECT GetDestRect() const { return m_DestRect; }
    virtual RECT GetSrcRect() const { return m_SrcRect; }
    bool IsBlend() const { return m_IsBlend; }
    int GetBlendMode() const { return m_BlendMode; }
    int GetBlendParam() const { return m_BlendParam; }

    // Each releases first, then shows the given (or its own new) surface whole at (0, 0),
    // opaque, unclipped and without blend; the result is IsValid.
    virtual bool Attach(ISurface* surface);
    [[nodiscard]] virtual bool Create(int32_t width, int32_t height, int bpp = 0,
                                      bool flag = false);
    [[nodiscard]] virtual bool Load(const std::string& fileName, int bpp = 0, bool flag = false);
    // Marks the area it covered, lets go of the surface and frees its own.
    void Release();

    // The surface shown (null when none); its own surface, for drawing into.
    ISurface* GetSurface() const { return m_Surface; }
    CSurface& GetOwnSurface() { return m_OwnSurface; }

protected:
    void _SetPos(int32_t x, int32_t y) override;
    // The destination rectangle's size for SetPos.
    virtual SIZE _GetPlacedSize() const;
    // Sets the absolute source rectangle (with invalidation).
    void _SetSrc(const RECT& src);
    // Shows the surface and resets position, source, alpha, clip and blend.
    bool _Show(ISurface* surface);
    // What Invalidate marks: the blend's reach or the destination, cut to the clip.
    RECT _GetArea() const;

private:
    RECT _GetBlendArea() const;
    // Invalidate, store, Invalidate; nothing when the value is unchanged.
    template <class T>
    void _Set(T& field, const T& value);

    ISurface* m_Surface = nullptr;
    CSurface m_OwnSurface;
    RECT m_DestRect{};
    RECT m_SrcRect{};
    RECT m_Clip{};
    bool m_IsClip = false;
    bool m_IsBlend = false;
    int m_BlendMode = 0;
    int m_BlendParam = 0;
    int m_Alpha = 256;
};
