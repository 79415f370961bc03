// ISurface, the drawing source and target of all graphics, and CSurface, the handle
// that picks a memory layout when the surface is created and forwards every call.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "graphics/blend_mode.h"
#include "platform/geometry.h"
#include "platform/messages.h"

// The window a surface belongs to (its registry owner).
using SurfaceOwner = WindowHandle;

class ISurface {
public:
    virtual ~ISurface() = default;

    // bpp 0 = the desktop depth; flag asks for the DIB kind (CSurface only).
    virtual bool Create(int32_t width, int32_t height, int bpp, bool flag) = 0;
    virtual bool Load(const std::string& fileName, int bpp, bool flag) = 0;
    // Writes a bottom-up 24-bit BMP.
    virtual bool SaveBMP(const std::string& fileName) = 0;
    virtual void Release() = 0;

    virtual void SetColorKeyEnable(bool enable) = 0;
    virtual void SetAlphaEnable(bool enable) = 0;
    virtual bool IsColorKeyEnable() const = 0;
    virtual bool IsAlphaEnable() const = 0;
    // Takes a COLORREF; the surface stores and returns a colour value.
    virtual void SetColorKey(COLORREF key) = 0;
    virtual COLORVALUE GetColorKey() const = 0;

    virtual bool IsCreated() const = 0;
    virtual bool HasAlpha() const = 0;
    // Kind base + 4 x depth class + transparency mode; -1 when not created.
    virtual int GetFormat() const = 0;
    virtual SIZE GetSize() const = 0;
    virtual void GetSize(int32_t& width, int32_t& height) const = 0;
    virtual int GetBpp() const = 0;

    virtual bool Lock() = 0;
    virtual void Unlock() = 0;
    // Valid between Lock and Unlock; rows top-down.
    virtual uint8_t* GetBits() = 0;
    virtual int32_t GetPitch() const = 0;
    virtual uint8_t* GetAlphaBits() = 0;
    virtual int32_t GetAlphaPitch() const = 0;

    virtual void SetPixel(int32_t x, int32_t y, COLORVALUE color) = 0;
    virtual COLORVALUE GetPixel(int32_t x, int32_t y) = 0;
    virtual void SetAlpha(int32_t x, int32_t y, uint8_t alpha) = 0;
    virtual uint8_t GetAlpha(int32_t x, int32_t y) = 0;

    virtual void Fill(COLORREF color) = 0;
    virtual void Fill(COLORREF color, int32_t left, int32_t top, int32_t right, int32_t bottom) = 0;
    virtual void FillAlpha(uint8_t alpha) = 0;
    virtual void FillAlpha(uint8_t alpha, int32_t left, int32_t top, int32_t right,
                           int32_t bottom) = 0;
    virtual void CopyAlpha(ISurface* source, int32_t dstLeft, int32_t dstTop, int32_t dstRight,
                           int32_t dstBottom, int32_t srcLeft, int32_t srcTop, int32_t srcRight,
                           int32_t srcBottom) = 0;

    virtual bool Restore() = 0;
    virtual void SetAutoRestore(bool autoRestore) = 0;
    virtual bool IsAutoRestore() const = 0;
    virtual void SetOwner(SurfaceOwner owner) = 0;
    virtual SurfaceOwner GetOwner() const = 0;

    // Drawing notifications, called on the destination after the blit family has drawn;
    // `changed` is the rectangle that may have changed. Empty in every surface kind.
    virtual void OnStretchDrawn(ISurface* source, const RECT& changed) {}
    virtual void OnBlitDrawn(ISurface* source, const RECT& changed) {}
    virtual void OnTransitionDrawn(ISurface* first, ISurface* second, const RECT& changed) {}
};

// The handle every part of the game holds. It owns one implementation (memory or DIB
// layout) and forwards to it; with none it answers false, 0, null or -1.
class CSurface : public ISurface {
public:
    CSurface();
    ~CSurface() override;
    CSurface(const CSurface&) = delete;
    CSurface& operator=(const CSurface&) = delete;

    bool Create(int32_t width, int32_t height, int bpp = 0, bool flag = false) override;
    bool Load(const std::string& fileName, int bpp = 0, bool flag = false) override;
    bool SaveBMP(const std::string& fileName) override;
    void Release() override;

    void SetColorKeyEnable(bool enable) override;
    void SetAlphaEnable(bool enable) override;
    bool IsColorKeyEnable() const override;
    bool IsAlphaEnable() const override;
    void SetColorKey(COLORREF key) override;
    COLORVALUE GetColorKey() const override;

    bool IsCreated() const override;
    bool HasAlpha() const override;
    int GetFormat() const override;
    SIZE GetSize() const override;
    void GetSize(int32_t& width, int32_t& height) const override;
    int GetBpp() const override;

    bool Lock() override;
    void Unlock() override;
    uint8_t* GetBits() override;
    int32_t GetPitch() const override;
    uint8_t* GetAlphaBits() override;
    int32_t GetAlphaPitch() const override;

    void SetPixel(int32_t x, int32_t y, COLORVALUE color) override;
    COLORVALUE GetPixel(int32_t x, int32_t y) override;
    void SetAlpha(int32_t x, int32_t y, uint8_t alpha) override;
    uint8_t GetAlpha(int32_t x, int32_t y) override;

    void Fill(COLORREF color) override;
    void Fill(COLORREF color, int32_t left, int32_t top, int32_t right, int32_t bottom) override;
    void FillAlpha(uint8_t alpha) override;
    void FillAlpha(uint8_t alpha, int32_t left, int32_t top, int32_t right,
                   int32_t bottom) override;
    void CopyAlpha(ISurface* source, int32_t dstLeft, int32_t dstTop, int32_t dstRight,
                   int32_t dstBottom, int32_t srcLeft, int32_t srcTop, int32_t srcRight,
                   int32_t srcBottom) override;

    bool Restore() override;
    void SetAutoRestore(bool autoRestore) override;
    bool IsAutoRestore() const override;
    void SetOwner(SurfaceOwner owner) override;
    SurfaceOwner GetOwner() const override;

    void SetPreferDirectDraw(bool prefer) { m_PreferDirectDraw = prefer; }
    bool IsPreferDirectDraw() const { return m_PreferDirectDraw; }
    // The implementation this handle owns, or null.
    ISurface* GetImpl() const { return m_Impl.get(); }

    // The blit and blend family: draw `source` onto this surface. Opacity 0..256 (256 acts
    // as 255). The clip rectangle is in this surface's coordinates. Each returns true when
    // something may have been drawn, and then notifies this surface of the changed rectangle.
    bool Blt(ISurface* source, int32_t x, int32_t y, const RECT& srcRect, const RECT& clip,
             int opacity = 256);
    bool StretchBlt(ISurface* source, const RECT& dstRect, const RECT& srcRect, const RECT& clip,
                    int opacity = 256);
    // mode: a BlendMode (a name or its number).
    bool BlendBlt(int mode, ISurface* source, const RECT& dstRect, const RECT& srcRect,
                  const RECT& clip, int opacity, int param);
    // The rectangle BlendBlt with the same arguments may change (empty when nothing).
    RECT GetBlendBounds(int mode, ISurface* source, const RECT& dstRect, const RECT& srcRect,
                        const RECT& clip, int opacity, int param);

private:
    // Releases, then installs a fresh implementation of the kind the flag asks for.
    ISurface* _NewImpl(bool flag);

    bool m_PreferDirectDraw = true;
    bool m_AutoRestore = true;
    SurfaceOwner m_Owner = nullptr;
    std::unique_ptr<ISurface> m_Impl;
};
