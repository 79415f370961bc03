/*
 * Turns 0xRRGGBB pixels into packed RGB bytes, then encodes them in memory as an 8-bit RGB PNG
 * through libpng's write callbacks. The encoded bytes are written to the file with ReplaceFile. A
 * libpng failure returns by longjmp to the setjmp point, which frees both structs.
 */
#include "platform/headless/png_writer.h"

#include <png.h>

#include <csetjmp>

#include "platform/file_system.h"
#include "platform/log.h"

namespace platform {

// Red is bits 16-23, green bits 8-15 and blue bits 0-7; the top byte is dropped, so 0xFF102030
// gives 10 20 30.
std::vector<uint8_t> PixelsToRgb(const std::vector<uint32_t>& pixels) {
    std::vector<uint8_t> rgb;
    rgb.reserve(pixels.size() * 3);
    for (uint32_t pixel : pixels) {
        rgb.push_back(uint8_t(pixel >> 16));
        rgb.push_back(uint8_t(pixel >> 8));
        rgb.push_back(uint8_t(pixel));
    }
    return rgb;
}
namespace {

void Append(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

void NoFlush(png_structp) {}

}  // namespace

bool EncodePngRgb(const std::vector<uint8_t>& rgb, int32_t width, int32_t height,
                  std::vector<uint8_t>& out) {
    out.clear();
    // The buffer must hold exactly width * height * 3 bytes.
    if (width <= 0 || height <= 0 || rgb.size() != size_t(width) * size_t(height) * 3) {
        KLOG_ERROR("no picture to write (%d x %d)", width, height);
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        KLOG_ERROR("libpng could not start");
        return false;
    }
    // libpng jumps back here on any error after this point; both structs are freed before
    // returning false.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        KLOG_ERROR("libpng failed to encode the picture");
        return false;
    }
    // Append grows out with each chunk libpng writes; there is nothing to flush in memory.
    png_set_write_fn(png, &out, Append, NoFlush);
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int32_t y = 0; y < height; ++y)
        png_write_row(png, rgb.data() + size_t(y) * size_t(width) * 3);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

bool WritePngRgb(const std::string& path, const std::vector<uint8_t>& rgb, int32_t width,
                 int32_t height) {
    std::vector<uint8_t> png;
    // The file is left untouched when encoding fails.
    return EncodePngRgb(rgb, width, height, png) &&
           ReplaceFile(path, png.data(), png.size(), false);
}

}  // namespace platform
