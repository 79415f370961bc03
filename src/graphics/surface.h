// CSurface, the handle every part of the game holds: it picks a memory layout when the
// surface is created and forwards every call (ISurface lives in surface_interface.h).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "graphics/blend_mode.h"
#include "graphics/surface_forwarder.h"
#include "graphics/surface_interface.h"

class CImageFile;

// The handle every part of the game holds. It owns one implementation (memory or DIB
// layout) and forwards to it; with none it answers false, 0, null or -1.
class CSurface : public CSurfaceForwarder<CSurface> {
public:
    CSurface();
    ~CSurface() override;
    CSurface(const CSurface&) = delete;
    CSurface& operator=(const CSurface&) = delete;

    // Both count as a change of the whole surface (_OnChanged).
    [[nodiscard]] bool Create(int32_t width, int32_t height, int bpp = 0,
                              bool flag = false) override;
    [[nodiscard]] bool Load(const std::string& fileName, int bpp = 0, bool flag = false) override;
    // Load's second half: a memory surface made from a picture decoded already (the name is
    // kept, so that Restore reads the file again).
    [[nodiscard]] bool LoadImage(const CImageFile& image, const std::string& fileName, int bpp = 0);
    void Release() override;

    void SetAutoRestore(bool autoRestore) override;
    bool IsAutoRestore() const override;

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
    friend class CSurfaceForwarder<CSurface>;
    ISurface* _Target() { return m_Impl.get(); }
    // Releases, then installs a fresh implementation of the kind the flag asks for.
    ISurface* _NewImpl(bool flag);
    // After Create or Load: the whole new picture is a change.
    bool _Made(bool made);

    bool m_PreferDirectDraw = true;
    bool m_AutoRestore = true;
    std::unique_ptr<ISurface> m_Impl;
};
