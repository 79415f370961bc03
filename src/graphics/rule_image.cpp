/*
 * Builds an 8-bit grey plane from a picture file or any created surface, one byte per pixel, with
 * rows padded to a multiple of four bytes. It also computes 256-entry ramps that map plane values
 * to levels for a given progress and softness. Load decodes the file at 24 bpp into a temporary
 * surface and passes it to Build. Build releases the old plane first, so a failure leaves none.
 * Two function-local statics hold the transition and sprite rule images.
 */
#include "graphics/rule_image.h"

#include <algorithm>
#include <new>

#include "graphics/pixel_format.h"
#include "graphics/surface_lock.h"
#include "platform/log.h"

bool CRuleImage::Load(const std::string& fileName, int32_t width, int32_t height) {
    CSurface picture;
    picture.SetAutoRestore(false);
    if (!picture.Load(fileName, 24, false)) {
        Release();
        return false;
    }
    return Build(&picture, width, height);
}

bool CRuleImage::Build(ISurface* surface, int32_t width, int32_t height) {
    Release();
    if (!surface || !surface->IsCreated()) return false;
    int32_t srcW = 0, srcH = 0;
    surface->GetSize(srcW, srcH);
    if (width <= 0) width = srcW;
    if (height <= 0) height = srcH;
    // Rounds up to a multiple of four: a width of 5 gives a pitch of 8, and a width of 8 stays 8.
    const int32_t pitch = (width + 3) & ~3;
    m_Bits.reset(new (std::nothrow) uint8_t[size_t(pitch) * size_t(height)]());
    if (!m_Bits) {
        KLOG_ERROR("out of memory (%d x %d)", width, height);
        return false;
    }
    CSurfaceLock lock(surface);
    if (!lock) {
        Release();
        return false;
    }
    const uint8_t* bits = surface->GetBits();
    const int32_t srcPitch = surface->GetPitch();
    const int bytes = BytesPerPixel(surface->GetBpp());
    const bool wide = bytes >= 3;
    for (int32_t y = 0; y < height; ++y) {
        // The modulo wraps rows and columns, which tiles the source when the requested size is
        // larger than it.
        const uint8_t* row = bits + size_t(y % srcH) * size_t(srcPitch);
        uint8_t* out = m_Bits.get() + size_t(y) * size_t(pitch);
        for (int32_t x = 0; x < width; ++x) {
            const uint8_t low = row[size_t(x % srcW) * size_t(bytes)];
            // The blue byte at 24/32 bpp; the low byte shifted left by 3 at 15/16 bpp.
            out[x] = wide ? low : uint8_t(low << 3);
        }
    }
    m_Width = width;
    m_Height = height;
    m_Pitch = pitch;
    return true;
}

void CRuleImage::SetSoftness(int softness) {
    m_Softness = std::clamp(softness, 0, 255);
}

void CRuleImage::Release() {
    m_Bits.reset();
    m_Width = m_Height = m_Pitch = 0;
}

void CRuleImage::BuildRamp(int p, int softness, uint8_t (&ramp)[256], int offset) {
    p = std::clamp(p, 0, 1024);
    softness = std::clamp(softness, 0, 255);
    // Example: p 512 and softness 255 give u = (512 x 511 / 1024) x 256 = 255 x 256 = 65280, so
    // ramp[v] = 255 - v, running from 255 down to 0.
    const int u = (p * (softness + 256) / 1024) * 256;
    for (int v = 0; v < 256; ++v)
        ramp[v] = uint8_t(std::clamp((u - 256 * v) / (softness + 1) + offset, 0, 255));
}

CRuleImage& GetTransitionRuleImage() {
    static CRuleImage image;
    return image;
}

CRuleImage& GetSpriteRuleImage() {
    static CRuleImage image;
    return image;
}
