/*
 * Builds a complete bottom-up 24-bit BMP file in memory, and WriteBMP24 writes those bytes through
 * the file layer. EncodeBMP24 writes both headers through a byte writer and sizes the buffer for
 * padded, zero-filled rows. It then locks the surface and converts each source row into its
 * mirrored output row, using the pixel format chosen from the surface's depth.
 */
#include "graphics/bmp_writer.h"

#include <cstring>

#include "file/file.h"
#include "graphics/image_decoder.h"
#include "graphics/pixel_rows.h"
#include "graphics/surface_lock.h"
#include "platform/byte_cursor.h"
#include "platform/log.h"
#include "platform/text/encoding.h"

bool EncodeBMP24(ISurface* surface, std::vector<uint8_t>& out) {
    out.clear();
    if (!surface || !surface->IsCreated()) return false;
    int32_t width = 0, height = 0;
    surface->GetSize(width, height);
    // Each BMP row is padded to a multiple of 4 bytes: a width of 5 gives 15 bytes, rounded up to
    // 16.
    const size_t rowSize = size_t((width * 3 + 3) & ~3);
    const size_t imageSize = rowSize * size_t(height);
    const uint32_t headerSize = kBmpFileHeaderSize + kBmpInfoHeaderSize;
    out.reserve(headerSize + imageSize);
    platform::ByteWriter header(out);
    header.U16(kBmpType);
    header.U32(uint32_t(headerSize + imageSize));
    header.U32(0);  // reserved
    header.U32(headerSize);
    header.U32(kBmpInfoHeaderSize);
    header.I32(width);
    header.I32(height);
    header.U16(1);   // planes
    header.U16(24);  // bits per pixel
    header.U32(0);   // uncompressed
    header.U32(uint32_t(imageSize));
    header.Zeros(16);  // resolution and colour counts
    // The buffer grows to the full file size with zeros after the header, so each row is converted
    // in place and the padding bytes stay zero.
    out.resize(headerSize + imageSize, 0);

    CSurfaceLock lock(surface);
    if (!lock) {
        // A lock failure empties the output, so no header is left without pixels.
        out.clear();
        return false;
    }
    const uint8_t* bits = surface->GetBits();
    const int32_t pitch = surface->GetPitch();
    const int bpp = surface->GetBpp();
    WithPixelFormat(DepthClass(bpp), [&](auto format) {
        using P = decltype(format);
        for (int32_t y = 0; y < height; ++y) {
            // BMP rows run bottom-up, so source row 0 lands in the last output row and the last
            // source row lands first.
            uint8_t* dst = out.data() + headerSize + size_t(height - 1 - y) * rowSize;
            ConvertToBgr24<P>(dst, bits + size_t(y) * size_t(pitch), width);
        }
    });
    return true;
}

bool WriteBMP24(ISurface* surface, const std::string& fileName) {
    std::vector<uint8_t> bytes;
    if (!EncodeBMP24(surface, bytes)) return false;
    CFile file;
    if (!file.Create(fileName, true)) {
        KLOG_ERROR("cannot create %s", platform::SjisToUtf8(fileName).c_str());
        return false;
    }
    if (file.Write(bytes.data(), uint32_t(bytes.size()), 1) != 1) {
        KLOG_ERROR("cannot write %s", platform::SjisToUtf8(fileName).c_str());
        return false;
    }
    return true;
}
