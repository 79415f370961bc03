// Small pictures built in memory for the image-loading tests and fuzz seeds.
#pragma once

#include <png.h>

#include <cstdint>
#include <vector>

#include "platform/byte_cursor.h"

namespace image_test {

// Rewrites the 32-bit field at `at`.
inline void Put32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    platform::ByteWriter(b).SetU32(at, v);
}

// A BMP whose pixel (x, y) (y = 0 at the top) has blue x, green y, red 200 (or, at 8 bpp,
// palette index x + y whose entry is blue i, green 255 - i, red 7).
inline std::vector<uint8_t> MakeBmp(int32_t width, int32_t height, int bitCount,
                                    bool topDown = false) {
    const size_t pitch = size_t((width * (bitCount / 8) + 3) & ~3);
    const size_t palette = bitCount == 8 ? 1024 : 0;
    std::vector<uint8_t> b(54 + palette + pitch * size_t(height), 0);
    b[0] = 'B';
    b[1] = 'M';
    Put32(b, 14, 40);
    Put32(b, 18, uint32_t(width));
    Put32(b, 22, uint32_t(topDown ? -height : height));
    b[26] = 1;
    b[28] = uint8_t(bitCount);
    for (size_t i = 0; i < palette / 4; ++i) {
        b[54 + i * 4] = uint8_t(i);
        b[54 + i * 4 + 1] = uint8_t(255 - i);
        b[54 + i * 4 + 2] = 7;
    }
    for (int32_t y = 0; y < height; ++y) {
        const int32_t stored = topDown ? y : height - 1 - y;
        uint8_t* row = b.data() + 54 + palette + size_t(stored) * pitch;
        for (int32_t x = 0; x < width; ++x) {
            if (bitCount == 8) {
                row[x] = uint8_t(x + y);
            } else {
                uint8_t* p = row + x * (bitCount / 8);
                p[0] = uint8_t(x);
                p[1] = uint8_t(y);
                p[2] = 200;
            }
        }
    }
    return b;
}

// A PNG from rows of already packed samples.
inline std::vector<uint8_t> MakePng(uint32_t width, uint32_t height, int bitDepth, int colorType,
                                    const std::vector<std::vector<uint8_t>>& rows,
                                    const std::vector<png_color>& palette = {},
                                    const std::vector<uint8_t>& transparency = {}) {
    std::vector<uint8_t> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_set_write_fn(
        png, &out,
        [](png_structp p, png_bytep data, png_size_t n) {
            auto* v = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(p));
            v->insert(v->end(), data, data + n);
        },
        nullptr);
    png_set_IHDR(png, info, width, height, bitDepth, colorType, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (!palette.empty()) png_set_PLTE(png, info, palette.data(), int(palette.size()));
    if (!transparency.empty())
        png_set_tRNS(png, info, transparency.data(), int(transparency.size()), nullptr);
    std::vector<png_bytep> pointers;
    for (const auto& r : rows) pointers.push_back(const_cast<png_bytep>(r.data()));
    png_set_rows(png, info, pointers.data());
    png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

}  // namespace image_test
