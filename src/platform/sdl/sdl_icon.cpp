/*
 * Makes the window icon as an ARGB8888 SDL surface that the caller owns. LoadWindowIcon first
 * tries the given PNG through libpng's simplified reading API. When the path is empty or the file
 * cannot be read, it draws a 32 x 32 mark pixel by pixel instead.
 */
#include "platform/sdl/sdl_icon.h"

#include <SDL.h>
#include <png.h>

#include <vector>

#include "platform/log.h"

namespace platform {
namespace {

// 32 x 32: a dark rounded tile with a light "K"-like stroke pair.
SDL_Surface* BuiltInIcon() {
    constexpr int kSize = 32;
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, kSize, kSize, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) return nullptr;
    auto* pixels = static_cast<uint32_t*>(surface->pixels);
    // Rows may be padded, so the row stride comes from the pitch in 4-byte words, not from kSize.
    const int stride = surface->pitch / 4;
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            // The 3 x 3 squares at each corner (columns and rows 0 to 2 and 29 to 31) stay 0,
            // fully transparent, which rounds the tile.
            const bool corner = (x < 3 || x > kSize - 4) && (y < 3 || y > kSize - 4);
            uint32_t colour = corner ? 0 : 0xFF2B3A67u;
            const bool stem = x >= 9 && x <= 12 && y >= 6 && y <= 25;
            // d is the signed distance from row 16. The arm covers columns 11+|d| to 14+|d|. Row
            // 16 gives columns 11 to 14, touching the stem; rows 6 and 25 give columns 21 to 24
            // and 20 to 23, so the two arms spread to the right.
            const int d = y - 16;
            const bool arm = y >= 6 && y <= 25 && x >= 13 + (d < 0 ? -d : d) - 2 &&
                             x <= 13 + (d < 0 ? -d : d) + 1;
            if (!corner && (stem || arm)) colour = 0xFFF2E6C8u;
            pixels[y * stride + x] = colour;
        }
    }
    return surface;
}

SDL_Surface* PngIcon(const std::string& path) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return nullptr;
    image.format = PNG_FORMAT_BGRA;  // 0xAARRGGBB words in memory on little-endian
    // Empty images and any side over 1024 are refused before a surface is allocated.
    if (image.width == 0 || image.height == 0 || image.width > 1024 || image.height > 1024) {
        png_image_free(&image);
        return nullptr;
    }
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, int(image.width), int(image.height),
                                                          32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) {
        png_image_free(&image);
        return nullptr;
    }
    // Decodes straight into the surface's pixels at its own pitch, in the BGRA order set above.
    if (!png_image_finish_read(&image, nullptr, surface->pixels, surface->pitch, nullptr)) {
        SDL_FreeSurface(surface);
        return nullptr;
    }
    return surface;
}

}  // namespace

SDL_Surface* LoadWindowIcon(const std::string& pngPath) {
    if (!pngPath.empty()) {
        if (SDL_Surface* icon = PngIcon(pngPath)) return icon;
        // Only a path that was given and failed is logged; an empty path goes to the built-in icon
        // silently.
        KLOG_WARN("icon %s cannot be read; using the built-in icon", pngPath.c_str());
    }
    return BuiltInIcon();
}

}  // namespace platform
