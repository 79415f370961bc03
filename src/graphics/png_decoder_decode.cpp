#include <png.h>

#include <csetjmp>
#include <cstring>
#include <string>
#include <string_view>

#include "graphics/png_decoder.h"
#include "platform/byte_cursor.h"
#include "platform/log.h"

namespace {

constexpr size_t kSignatureSize = 8;
constexpr png_alloc_size_t kMaxChunkMemory = 8u << 20;

// The size in the IHDR chunk that must follow the signature (after the chunk's length);
// libpng refuses a file without it, so only a present, too large size is caught here, before
// any row is allocated.
bool IsTooLarge(platform::ByteCursor in) {
    uint32_t width = 0, height = 0;
    if (!in.Skip(kSignatureSize + 4) || !in.Match("IHDR") || !in.U32BE(width) || !in.U32BE(height))
        return false;
    return width > uint32_t(kMaxImageSide) || height > uint32_t(kMaxImageSide) ||
           int64_t(width) * int64_t(height) > kMaxImagePixels;
}

// Every chunk up to IEND must lie inside the file: libpng allocates a chunk's declared length
// before it reads the chunk, so a few bytes claiming a huge text chunk would otherwise cost
// that much memory before the read fails. Empty when sound, else what is wrong.
std::string FindChunkOutside(platform::ByteCursor in) {
    in.Skip(kSignatureSize);
    while (!in.AtEnd()) {
        uint32_t length = 0;
        char type[5] = {};
        if (!in.U32BE(length) || !in.Read(type, 4)) return "the file ends inside a chunk header";
        if (length > 0x7FFFFFFFu || length > in.Left() || in.Left() - length < 4)
            return std::string("chunk ") + type + " claims " + std::to_string(length) +
                   " bytes; the file holds " + std::to_string(in.Left());
        in.Skip(size_t(length) + 4);
        if (std::string_view(type) == "IEND") break;
    }
    return {};
}

void ReadFromCursor(png_structp png, png_bytep out, png_size_t length) {
    auto* cursor = static_cast<platform::ByteCursor*>(png_get_io_ptr(png));
    if (!cursor->Read(out, length)) png_error(png, "unexpected end of data");
}

// A libpng error ends the decode through the jump buffer set in DecodeRows, so a damaged
// file becomes a failed Load; warnings only go to the debug log.
[[noreturn]] void OnPngError(png_structp png, png_const_charp message) {
    KLOG_WARN("libpng: %s", message);
    png_longjmp(png, 1);
}
void OnPngWarning(png_structp, png_const_charp message) {
    KLOG_DEBUG("libpng: %s", message);
}

// Everything libpng produces that the copy below needs.
struct PngRows {
    png_bytepp rows = nullptr;
    png_uint_32 width = 0;
    png_uint_32 height = 0;
    int colorType = -1;
};

// Runs png_read_png under the jump buffer. Kept free of C++ objects with destructors,
// since an error leaves it by longjmp.
bool DecodeRows(png_structp png, png_infop info, platform::ByteCursor* cursor, PngRows* out) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_read_fn(png, cursor, ReadFromCursor);
    png_set_sig_bytes(png, int(kSignatureSize));
    png_set_user_limits(png, kMaxImageSide, kMaxImageSide);
    // Compressed text and profile chunks inflate; none the game uses needs more than this.
    png_set_chunk_malloc_max(png, kMaxChunkMemory);
    png_read_png(png, info,
                 PNG_TRANSFORM_STRIP_16 | PNG_TRANSFORM_PACKING | PNG_TRANSFORM_PACKSWAP |
                     PNG_TRANSFORM_EXPAND | PNG_TRANSFORM_BGR,
                 nullptr);
    out->rows = png_get_rows(png, info);
    out->width = png_get_image_width(png, info);
    out->height = png_get_image_height(png, info);
    out->colorType = png_get_color_type(png, info);
    return out->rows != nullptr && png_get_bit_depth(png, info) == 8;
}

}  // namespace

bool CPngDecoder::Decode(const uint8_t* data, size_t size) {
    Release();
    if (!data || size < kSignatureSize || png_sig_cmp(data, 0, kSignatureSize) != 0) {
        KLOG_ERROR("not a PNG file");
        m_Refusal = "not a PNG file (no PNG signature)";
        return false;
    }
    if (IsTooLarge(platform::ByteCursor(data, size))) {
        KLOG_ERROR("the picture is too large");
        m_Refusal = "picture is outside the size limit (" + SizeLimitText() + ")";
        return false;
    }
    if (const std::string outside = FindChunkOutside(platform::ByteCursor(data, size));
        !outside.empty()) {
        KLOG_ERROR("damaged PNG: %s", outside.c_str());
        m_Refusal = "damaged PNG (" + outside + ")";
        return false;
    }
    png_structp png =
        png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, OnPngError, OnPngWarning);
    if (!png) {
        KLOG_ERROR("png_create_read_struct failed");
        return false;
    }
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        KLOG_ERROR("png_create_info_struct failed");
        return false;
    }

    platform::ByteCursor cursor(data, size);
    cursor.Skip(kSignatureSize);
    PngRows image;
    bool ok = DecodeRows(png, info, &cursor, &image);
    const int32_t width = int32_t(image.width);
    const int32_t height = int32_t(image.height);
    int channels = 0;
    if (ok) {
        switch (image.colorType) {
            case PNG_COLOR_TYPE_GRAY:
                channels = 1;
                break;
            case PNG_COLOR_TYPE_RGB:
                channels = 3;
                break;
            case PNG_COLOR_TYPE_GRAY_ALPHA:
                channels = 2;
                break;
            case PNG_COLOR_TYPE_RGB_ALPHA:
                channels = 4;
                break;
            default:
                KLOG_ERROR("colour type %d is not supported", image.colorType);
                m_Refusal = "unsupported PNG colour type " + std::to_string(image.colorType);
                ok = false;
        }
    }
    const bool hasAlpha = channels == 2 || channels == 4;
    if (ok) {
        _SynthesiseHeaders(width, height);
        const size_t pitch = size_t(GetPitch());
        const size_t alphaPitch = size_t(AlphaPitchFor(width));
        m_Bits = _Allocate(pitch * size_t(height));
        if (hasAlpha && m_Bits) m_AlphaBits = _Allocate(alphaPitch * size_t(height));
        ok = m_Bits && (!hasAlpha || m_AlphaBits);
        for (int32_t r = 0; ok && r < height; ++r) {
            const png_bytep in = image.rows[r];
            uint8_t* out = m_Bits.get() + size_t(height - 1 - r) * pitch;
            uint8_t* alpha = hasAlpha ? m_AlphaBits.get() + size_t(r) * alphaPitch : nullptr;
            std::memset(out, 0, pitch);
            if (alpha) std::memset(alpha, 0, alphaPitch);
            for (int32_t x = 0; x < width; ++x) {
                const png_bytep px = in + size_t(x) * size_t(channels);
                const bool grey = channels <= 2;
                out[x * 3 + 0] = px[0];
                out[x * 3 + 1] = grey ? px[0] : px[1];
                out[x * 3 + 2] = grey ? px[0] : px[2];
                if (alpha) alpha[x] = px[channels - 1];
            }
        }
    }
    png_destroy_read_struct(&png, &info, nullptr);
    if (!ok) {
        const std::string why = m_Refusal.empty() ? "damaged PNG data" : m_Refusal;
        Release();
        m_Refusal = why;
    }
    return ok;
}
