// ISurface, the drawing source and target of all graphics: pixels, alpha plane, transparency
// and the drawing notifications of the blit family.
#pragma once

#include <cstdint>
#include <string>

#include "platform/geometry.h"
#include "platform/messages.h"

// The window a surface belongs to (its registry owner).
using SurfaceOwner = WindowHandle;

class ISurface {
public:
    virtual ~ISurface() = default;

    // bpp 0 = the desktop depth; flag asks for the DIB kind (CSurface only).
    [[nodiscard]] virtual bool Create(int32_t width, int32_t height, int bpp, bool flag) = 0;
    [[nodiscard]] virtual bool Load(const std::string& fileName, int bpp, bool flag) = 0;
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
