/*
 * Picture operations done pixel by pixel: converting a colour key into alpha, making a dimmed
 * copy, and prefixing thumbnail names. Both pixel routines compare pixels against the key as the
 * surface can store it. This lets keys match at 15 and 16 bpp, where low colour bits are lost.
 */
#include "game/menus/picture_tools.h"

#include <algorithm>

#include "graphics/pixel_format.h"

namespace {

// The key as the surface's pixels show it (15 and 16 bpp keep 5 or 6 bits per colour).
COLORVALUE KeyAsStored(const ISurface& surface) {
    // The top byte of the key is dropped; pixels are masked the same way before they are compared.
    const COLORVALUE key = surface.GetColorKey() & 0xFFFFFF;
    switch (surface.GetBpp()) {
        // Packing and unpacking drops the bits the format cannot hold, so the key matches the
        // pixels that are read back.
        case 15:
            return UnpackRGB555(PackRGB555(key));
        case 16:
            return UnpackRGB565(PackRGB565(key));
        default:
            return key;
    }
}

// Each channel is multiplied by brightness and shifted right by 8. For example, 0xFF at 128 gives
// 0x7F. The top byte is dropped.
COLORVALUE Scale(COLORVALUE color, int brightness) {
    COLORVALUE result = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        result |= (((color >> shift) & 0xFF) * COLORVALUE(brightness) >> 8) << shift;
    }
    return result;
}

}  // namespace

void ColorKeyToAlpha(ISurface& surface) {
    // A surface that was never created is left untouched.
    if (!surface.IsCreated()) return;
    const COLORVALUE key = KeyAsStored(surface);
    surface.SetAlphaEnable(true);
    const SIZE size = surface.GetSize();
    for (int32_t y = 0; y < size.cy; ++y) {
        for (int32_t x = 0; x < size.cx; ++x) {
            surface.SetAlpha(x, y, (surface.GetPixel(x, y) & 0xFFFFFF) == key ? 0 : 255);
        }
    }
    surface.SetColorKeyEnable(false);
}

// Returns false when the source is not created or the target cannot be created; the target gets
// the source's size and bpp.
bool MakeDimmedCopy(ISurface& source, CSurface& target, int brightness) {
    if (!source.IsCreated()) return false;
    const SIZE size = source.GetSize();
    if (!target.Create(size.cx, size.cy, source.GetBpp())) return false;
    brightness = std::clamp(brightness, 0, 256);
    const bool keyed = source.IsColorKeyEnable();
    const COLORVALUE key = KeyAsStored(source);
    for (int32_t y = 0; y < size.cy; ++y) {
        for (int32_t x = 0; x < size.cx; ++x) {
            const COLORVALUE pixel = source.GetPixel(x, y) & 0xFFFFFF;
            // Key pixels are copied unscaled so they still match the key and stay transparent.
            target.SetPixel(x, y, keyed && pixel == key ? pixel : Scale(pixel, brightness));
        }
    }
    if (source.HasAlpha()) {
        // The alpha plane is switched on for the copy and then set to the source's enable state.
        target.SetAlphaEnable(true);
        target.CopyAlpha(&source, 0, 0, size.cx, size.cy, 0, 0, size.cx, size.cy);
        target.SetAlphaEnable(source.IsAlphaEnable());
    }
    // The target's key is rebuilt from the source's key as a colour reference.
    target.SetColorKey(MakeColorRef(uint8_t(source.GetColorKey() >> 16),
                                    uint8_t(source.GetColorKey() >> 8),
                                    uint8_t(source.GetColorKey())));
    target.SetColorKeyEnable(keyed);
    return true;
}

// Example: "a.bmp" becomes "obj\small\a.bmp", while "obj/small/a.bmp" is returned unchanged.
std::string SmallPictureName(const std::string& name) {
    static const std::string kBack = "obj\\small\\";
    static const std::string kForward = "obj/small/";
    if (name.compare(0, kBack.size(), kBack) == 0 ||
        name.compare(0, kForward.size(), kForward) == 0)
        return name;
    return kBack + name;
}
