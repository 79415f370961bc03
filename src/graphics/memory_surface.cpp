/*
 * Keeps a picture in plain memory: top-down rows of m_Bpp bits at m_Pitch bytes each, plus an
 * optional alpha plane of one byte per pixel at m_AlphaPitch. Create allocates the pixels and,
 * with auto-restore on, registers the surface with CSurfaceRegistry; Load and LoadImage go through
 * Create and convert the decoder's bottom-up rows into the surface's depth. UpdateFormat folds
 * depth class and transparency mode into m_Format, and the enable setters and alpha writers call
 * it after each change. Restore rebuilds the pixels from m_FileName, or as a blank surface of the
 * same size, and puts the key and enables back.
 */
#include "graphics/memory_surface.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "graphics/bmp_writer.h"
#include "graphics/image_file.h"
#include "graphics/pixel_rows.h"
#include "graphics/surface_registry.h"
#include "platform/host.h"
#include "platform/log.h"
#include "platform/process_memory.h"

namespace {

constexpr COLORREF kDefaultColorKey = 0x00FF00;
// Sides beyond this are refused: no picture of the game comes near it, and it keeps
// pitch x height far from overflowing.
constexpr int32_t kMaxSurfaceSide = 16384;

// New memory is cleared so that what a surface shows never depends on old heap contents.
std::unique_ptr<uint8_t[]> AllocateCleared(size_t size) {
    // The () value-initialises every byte to zero; nothrow gives null rather than an exception
    // when memory runs out.
    return std::unique_ptr<uint8_t[]>(new (std::nothrow) uint8_t[size]());
}

// Clamps a rectangle to (0, 0, width, height); false when nothing is left.
bool ClampToSurface(int32_t& left, int32_t& top, int32_t& right, int32_t& bottom, int32_t width,
                    int32_t height) {
    // For example (-5, 2, 50, 10) on a 40 x 8 surface becomes (0, 2, 40, 8).
    left = std::max(left, 0);
    top = std::max(top, 0);
    right = std::min(right, width);
    bottom = std::min(bottom, height);
    return right > left && bottom > top;
}

// bpp 0 asks for the desktop's depth. The host reports 15 as 16; 555 is chosen explicitly.
int DesktopBpp() {
    const int bpp = platform::GetHost().GetDesktopBitsPerPixel();
    // A depth DepthClass rejects falls back to 32 bits.
    return DepthClass(bpp) >= 0 ? bpp : 32;
}

}  // namespace

CMemorySurface::~CMemorySurface() {
    CMemorySurface::Release();
}

bool CMemorySurface::Create(int32_t width, int32_t height, int bpp, bool) {
    // Released first, so a refused or failed Create leaves the surface empty rather than holding
    // the old picture.
    Release();
    if (bpp == 0) bpp = DesktopBpp();
    if (DepthClass(bpp) < 0 || width <= 0 || height <= 0 || width > kMaxSurfaceSide ||
        height > kMaxSurfaceSide) {
        KLOG_ERROR("bad size or depth (%d x %d, %d bpp)", width, height, bpp);
        return false;
    }
    const int32_t pitch = PitchForWidth(width, BytesPerPixel(bpp));
    // Sizes are multiplied as size_t, so a large pitch times height does not wrap in 32 bits.
    m_Bits = platform::MakePictureMemory(size_t(pitch) * size_t(height));
    if (!m_Bits) {
        KLOG_ERROR("out of memory (%d x %d)", width, height);
        return false;
    }
    m_Width = width;
    m_Height = height;
    m_Bpp = bpp;
    m_Pitch = pitch;
    // The key is set but not enabled: Release left m_ColorKeyEnable false.
    SetColorKey(kDefaultColorKey);
    UpdateFormat();
    if (m_AutoRestore) CSurfaceRegistry::Get().Add(this, m_Owner);
    return true;
}

bool CMemorySurface::Load(const std::string& fileName, int bpp, bool) {
    // The depth is resolved before Release, and Release runs before the open, so a failed open
    // leaves the surface empty.
    if (bpp == 0) bpp = DesktopBpp();
    Release();
    CImageFile image;
    if (!image.Open(fileName)) return false;
    return LoadImage(image, fileName, bpp);
}

bool CMemorySurface::LoadImage(const CImageFile& image, const std::string& fileName, int bpp) {
    if (bpp == 0) bpp = DesktopBpp();
    Release();
    const SIZE size = image.GetSize();
    const int srcBytes = image.GetBpp() / 8;
    // Only 24- and 32-bit decoded pictures are taken; any other depth, or no pixels, is refused.
    if (!image.GetBits() || (srcBytes != 3 && srcBytes != 4)) return false;
    if (!Create(size.cx, size.cy, bpp, false)) return false;
    // Set after Create, whose Release clears m_FileName.
    m_FileName = fileName;

    // The image rows are bottom-up; surface rows are top-down.
    const int32_t srcPitch = image.GetPitch();
    for (int32_t y = 0; y < m_Height; ++y) {
        // Rows are flipped: in a picture 3 rows high, surface row 0 reads image row 2.
        const uint8_t* src = image.GetBits() + size_t(m_Height - 1 - y) * size_t(srcPitch);
        uint8_t* dst = m_Bits.get() + size_t(y) * size_t(m_Pitch);
        if (srcBytes == 4 && m_Bpp == 32) {
            // Same layout on both sides: each row is copied as it is, without the pitch padding.
            std::memcpy(dst, src, size_t(m_Width) * 4);
            continue;
        }
        WithPixelFormat(DepthClass(m_Bpp), [&](auto format) {
            // Every other pair of depths is converted pixel by pixel by the format that matches
            // the surface's depth class.
            ConvertFromBgr<decltype(format)>(dst, src, m_Width, srcBytes);
        });
    }

    if (const uint8_t* alpha = image.GetAlphaBits()) {
        const int32_t alphaPitch = image.GetAlphaPitch();
        // Copied with the decoder's own pitch and not flipped, because the decoder's alpha plane
        // is already top-down.
        m_AlphaBits.reset(new (std::nothrow) uint8_t[size_t(alphaPitch) * size_t(m_Height)]);
        if (!m_AlphaBits) {
            KLOG_ERROR("out of memory for the alpha plane");
            // Drops the pixels too, so a half-loaded picture is never kept.
            Release();
            return false;
        }
        std::memcpy(m_AlphaBits.get(), alpha, size_t(alphaPitch) * size_t(m_Height));
        m_AlphaPitch = alphaPitch;
        // The plane already exists, so this only turns alpha on and updates the format.
        SetAlphaEnable(true);
    }
    SetColorKey(kDefaultColorKey);
    return true;
}

bool CMemorySurface::SaveBMP(const std::string& fileName) {
    return WriteBMP24(this, fileName);
}

void CMemorySurface::Release() {
    CSurfaceRegistry::Get().Remove(this);
    m_Bits.reset();
    m_AlphaBits.reset();
    m_Width = m_Height = 0;
    m_Bpp = 0;
    m_Pitch = m_AlphaPitch = 0;
    m_ColorKeyEnable = m_AlphaEnable = false;
    m_ColorKey = 0;
    m_FileName.clear();
    // -1 marks a surface with no format, as UpdateFormat also sets when nothing is created.
    m_Format = -1;
}

void CMemorySurface::UpdateFormat() {
    if (!IsCreated()) {
        m_Format = -1;
        return;
    }
    int mode = kTransOpaque;
    // Alpha wins over the colour key, and only when the plane exists as well as being enabled.
    if (m_AlphaEnable && m_AlphaBits) {
        mode = kTransAlpha;
    } else if (m_ColorKeyEnable) {
        mode = kTransColorKey;
    }
    // A depth class of 2 with alpha gives m_KindBase + 8 + kTransAlpha; each depth class spans
    // four mode values.
    m_Format = m_KindBase + 4 * DepthClass(m_Bpp) + mode;
}

bool CMemorySurface::_AllocateAlpha() {
    if (m_AlphaBits) return true;
    if (!IsCreated()) return false;
    // Rows rounded up to a multiple of 4 bytes: a width of 10 gives a pitch of 12.
    const int32_t pitch = (m_Width + 3) & ~3;
    // A new plane starts cleared to 0 in every pixel.
    m_AlphaBits = AllocateCleared(size_t(pitch) * size_t(m_Height));
    if (!m_AlphaBits) {
        KLOG_ERROR("out of memory for the alpha plane");
        return false;
    }
    m_AlphaPitch = pitch;
    return true;
}

void CMemorySurface::SetColorKeyEnable(bool enable) {
    m_ColorKeyEnable = enable;
    UpdateFormat();
}

void CMemorySurface::SetAlphaEnable(bool enable) {
    m_AlphaEnable = enable;
    // Enabling makes the plane if it is missing; disabling keeps it, so enabling again restores
    // the same alpha.
    if (enable) _AllocateAlpha();
    UpdateFormat();
}

void CMemorySurface::SetColorKey(COLORREF key) {
    // Stored already converted; this neither enables the key nor updates the format.
    m_ColorKey = ColorRefToValue(key);
}

void CMemorySurface::SetPixel(int32_t x, int32_t y, COLORVALUE color) {
    // Writes outside the surface are ignored, and GetPixel answers 0 for them.
    if (!IsCreated() || x < 0 || y < 0 || x >= m_Width || y >= m_Height) return;
    uint8_t* p = m_Bits.get() + size_t(y) * size_t(m_Pitch);
    WithPixelFormat(DepthClass(m_Bpp), [&](auto format) {
        using P = decltype(format);
        P::Store(p + x * P::kBytes, P::FromValue(color));
    });
}

COLORVALUE CMemorySurface::GetPixel(int32_t x, int32_t y) {
    if (!IsCreated() || x < 0 || y < 0 || x >= m_Width || y >= m_Height) return 0;
    const uint8_t* p = m_Bits.get() + size_t(y) * size_t(m_Pitch);
    COLORVALUE value = 0;
    WithPixelFormat(DepthClass(m_Bpp), [&](auto format) {
        using P = decltype(format);
        value = P::ToValue(P::Load(p + x * P::kBytes));
    });
    return value;
}

void CMemorySurface::SetAlpha(int32_t x, int32_t y, uint8_t alpha) {
    // Without a plane this does nothing; unlike FillAlpha it never allocates one.
    if (!m_AlphaBits || x < 0 || y < 0 || x >= m_Width || y >= m_Height) return;
    m_AlphaBits[size_t(y) * size_t(m_AlphaPitch) + size_t(x)] = alpha;
}

uint8_t CMemorySurface::GetAlpha(int32_t x, int32_t y) {
    if (!m_AlphaBits || x < 0 || y < 0 || x >= m_Width || y >= m_Height) return 0;
    return m_AlphaBits[size_t(y) * size_t(m_AlphaPitch) + size_t(x)];
}

void CMemorySurface::Fill(COLORREF color) {
    Fill(color, 0, 0, m_Width, m_Height);
}

void CMemorySurface::Fill(COLORREF color, int32_t left, int32_t top, int32_t right,
                          int32_t bottom) {
    if (!IsCreated() || !ClampToSurface(left, top, right, bottom, m_Width, m_Height)) return;
    const COLORVALUE value = ColorRefToValue(color);
    WithPixelFormat(DepthClass(m_Bpp), [&](auto format) {
        using P = decltype(format);
        for (int32_t y = top; y < bottom; ++y) {
            uint8_t* row = m_Bits.get() + size_t(y) * size_t(m_Pitch) + size_t(left) * P::kBytes;
            FillPixels<P>(row, right - left, P::FromValue(value));
        }
    });
}

void CMemorySurface::FillAlpha(uint8_t alpha) {
    FillAlpha(alpha, 0, 0, m_Width, m_Height);
}

void CMemorySurface::FillAlpha(uint8_t alpha, int32_t left, int32_t top, int32_t right,
                               int32_t bottom) {
    // Allocates the plane when needed, so filling alpha gives any created surface a plane; the
    // format switches to alpha only if alpha is enabled.
    if (!_AllocateAlpha()) return;
    UpdateFormat();
    if (!ClampToSurface(left, top, right, bottom, m_Width, m_Height)) return;
    for (int32_t y = top; y < bottom; ++y) {
        std::memset(m_AlphaBits.get() + size_t(y) * size_t(m_AlphaPitch) + size_t(left), alpha,
                    size_t(right - left));
    }
}

void CMemorySurface::CopyAlpha(ISurface* source, int32_t dstLeft, int32_t dstTop, int32_t dstRight,
                               int32_t dstBottom, int32_t srcLeft, int32_t srcTop, int32_t srcRight,
                               int32_t srcBottom) {
    if (!IsCreated() || !source || !source->IsCreated() || !source->HasAlpha()) return;
    if (!_AllocateAlpha()) return;
    UpdateFormat();
    int32_t srcW = 0, srcH = 0;
    source->GetSize(srcW, srcH);
    // A negative destination origin moves the source origin along and starts at 0.
    if (dstLeft < 0) {
        srcLeft -= dstLeft;
        dstLeft = 0;
    }
    if (dstTop < 0) {
        srcTop -= dstTop;
        dstTop = 0;
    }
    // What would fall beyond this surface's right or bottom edge is cut from the source.
    if (dstRight > m_Width) srcRight -= dstRight - m_Width;
    if (dstBottom > m_Height) srcBottom -= dstBottom - m_Height;
    // A source origin before the plane moves the destination along instead of reading outside.
    if (srcLeft < 0) {
        dstLeft -= srcLeft;
        srcLeft = 0;
    }
    if (srcTop < 0) {
        dstTop -= srcTop;
        srcTop = 0;
    }
    const int32_t width = std::min({srcW, srcRight, srcLeft + (m_Width - dstLeft)}) - srcLeft;
    const int32_t height = std::min({srcH, srcBottom, srcTop + (m_Height - dstTop)}) - srcTop;
    if (width <= 0 || height <= 0) return;
    const uint8_t* src = source->GetAlphaBits();
    // Each side keeps its own pitch, so planes of different widths copy correctly row by row.
    const int32_t srcPitch = source->GetAlphaPitch();
    for (int32_t y = 0; y < height; ++y) {
        std::memcpy(m_AlphaBits.get() + size_t(dstTop + y) * size_t(m_AlphaPitch) + size_t(dstLeft),
                    src + size_t(srcTop + y) * size_t(srcPitch) + size_t(srcLeft), size_t(width));
    }
}

bool CMemorySurface::Restore() {
    if (!IsCreated()) return false;
    // Saved first because Load and Create both run Release, which clears the key and both enables.
    const COLORVALUE key = m_ColorKey;
    const bool keyEnable = m_ColorKeyEnable;
    const bool alphaEnable = m_AlphaEnable;
    if (!m_FileName.empty()) {
        // Copied because Load's Release clears m_FileName, which a reference to it would see
        // emptied.
        const std::string name = m_FileName;
        // Depth 0 means the desktop depth at restore time, not the depth the surface had.
        if (!Load(name, 0, false)) return false;
    } else {
        const bool hadAlpha = HasAlpha();
        const int32_t width = m_Width;
        const int32_t height = m_Height;
        if (!Create(width, height, 0, false)) return false;
        // A blank rebuild gets an alpha plane of 255 everywhere when it had alpha before.
        if (hadAlpha) FillAlpha(255);
    }
    m_ColorKey = key;
    m_ColorKeyEnable = keyEnable;
    m_AlphaEnable = alphaEnable;
    // The format is built again from the restored enables.
    UpdateFormat();
    return true;
}
