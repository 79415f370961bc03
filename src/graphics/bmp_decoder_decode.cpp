/*
 * Decodes a BMP held in memory into bottom-up rows of 24- or 32-bit pixels. The headers are read
 * first. The type, bit count, compression, size and pixel offset are then checked in turn, and
 * each refusal logs an error and sets m_Refusal. After that, the palette and the pixel block are
 * located and the rows are copied, with 8-bit palette indices expanded to three bytes each. The
 * stored info header is rewritten with a positive height and the output bit count. AttachAlpha
 * sizes the plane from that stored header, so it only succeeds after a successful decode.
 */
#include <cstring>
#include <iterator>
#include <string>

#include "graphics/bmp_decoder.h"
#include "platform/byte_cursor.h"
#include "platform/log.h"

namespace {

// The two headers, field by field; false when the data end first.
bool ReadHeaders(platform::ByteCursor in, BmpFileHeader& file, BmpInfoHeader& info) {
    in.U16(file.type);
    in.U32(file.fileSize);
    in.U16(file.reserved1);
    in.U16(file.reserved2);
    in.U32(file.pixelOffset);
    in.U32(info.size);
    in.I32(info.width);
    in.I32(info.height);
    in.U16(info.planes);
    in.U16(info.bitCount);
    in.U32(info.compression);
    in.U32(info.imageSize);
    in.I32(info.xPelsPerMeter);
    in.I32(info.yPelsPerMeter);
    in.U32(info.colorsUsed);
    in.U32(info.colorsImportant);
    return !in.IsOverrun();
}

// The palette holds 256 entries of 4 bytes each.
constexpr size_t kPaletteSize = 1024;
constexpr uint32_t kCompressionRgb = 0;
constexpr uint32_t kCompressionBitfields = 3;

// The names BMP files use for their other compressions.
std::string CompressionName(uint32_t compression) {
    static const char* const kNames[] = {"RGB", "RLE8", "RLE4", "bit fields", "JPEG", "PNG"};
    // Codes past the table give an empty suffix; code 1 gives " (RLE8)".
    return compression < std::size(kNames) ? std::string(" (") + kNames[compression] + ")" : "";
}

}  // namespace

bool CBmpDecoder::Decode(const uint8_t* data, size_t size) {
    Release();
    BmpFileHeader file;
    BmpInfoHeader info;
    if (!ReadHeaders(platform::ByteCursor(data, size), file, info)) {
        KLOG_ERROR("the headers are cut short");
        m_Refusal = "shorter than the BMP headers";
        return false;
    }
    if (file.type != kBmpType) {
        KLOG_ERROR("not a BMP file");
        m_Refusal = "not a BMP file (no \"BM\" at its start)";
        return false;
    }
    const int bitCount = info.bitCount;
    if (bitCount != 8 && bitCount != 24 && bitCount != 32) {
        KLOG_ERROR("%d bits per pixel are not supported", bitCount);
        m_Refusal = "unsupported BMP bit count " + std::to_string(bitCount) +
                    "; only 8, 24 and 32-bit BMPs are read";
        return false;
    }
    // Run-length and other compressed data would be read as garbage: refuse it.
    if (info.compression != kCompressionRgb && info.compression != kCompressionBitfields) {
        KLOG_ERROR("compressed bitmaps are not supported (compression %u)", info.compression);
        m_Refusal = "unsupported BMP compression " + std::to_string(info.compression) +
                    CompressionName(info.compression) +
                    "; only uncompressed and bit-field BMPs are read";
        return false;
    }
    // A negative height marks a top-down file; rows are turned to bottom-up below.
    const bool topDown = info.height < 0;
    // The negation is done in 64 bits because negating INT32_MIN overflows int32_t.
    const int64_t height = topDown ? -int64_t(info.height) : info.height;
    // The pixel count is multiplied in 64 bits. An info header smaller than the base size is
    // refused here as well.
    if (info.width <= 0 || info.width > kMaxImageSide || height <= 0 || height > kMaxImageSide ||
        int64_t(info.width) * height > kMaxImagePixels || info.size < kBmpInfoHeaderSize) {
        KLOG_ERROR("bad picture size (%d x %d)", info.width, info.height);
        m_Refusal = "picture of " + std::to_string(info.width) + " x " +
                    std::to_string(info.height) + " pixels is outside the size limit (" +
                    SizeLimitText() + ")";
        return false;
    }
    info.height = int32_t(height);

    const size_t srcPitch = size_t(PitchFor(bitCount, info.width));
    const size_t paletteBytes = bitCount == 8 ? kPaletteSize : 0;
    // The pixels start where the file header says; 0 there (some writers leave it unset)
    // means right after the headers and the palette.
    const size_t headersEnd = kBmpFileHeaderSize + size_t(info.size);
    size_t pixelStart = headersEnd + paletteBytes;
    if (file.pixelOffset != 0) {
        // The offset must lie between the end of the headers and the last byte of the data.
        if (file.pixelOffset < headersEnd || file.pixelOffset >= size) {
            KLOG_ERROR("pixel offset %u points into the headers or past the end", file.pixelOffset);
            m_Refusal = "pixel offset " + std::to_string(file.pixelOffset) +
                        " points into the headers or past the end (the headers end at " +
                        std::to_string(headersEnd) + ", the file has " + std::to_string(size) +
                        " bytes)";
            return false;
        }
        pixelStart = file.pixelOffset;
    }
    const size_t srcBytes = srcPitch * size_t(height);
    platform::ByteCursor body(data, size);
    const uint8_t* palette =
        body.Seek(kBmpFileHeaderSize + kBmpInfoHeaderSize) ? body.Take(paletteBytes) : nullptr;
    const uint8_t* src = body.Seek(pixelStart) ? body.Take(srcBytes) : nullptr;
    if (!palette || !src) {
        KLOG_ERROR("the pixel data are cut short");
        m_Refusal = "pixel data cut short";
        return false;
    }

    // 8-bit input is expanded to 24 bits, and the other depths keep their own depth.
    const int outBits = bitCount == 8 ? 24 : bitCount;
    const size_t dstPitch = size_t(PitchFor(outBits, info.width));
    m_Bits = _Allocate(dstPitch * size_t(height));
    if (!m_Bits) return false;

    for (int64_t row = 0; row < height; ++row) {
        // Output row 0 is always the bottom picture row: the last source row of a top-down file,
        // or the first source row otherwise.
        const uint8_t* in = src + size_t(topDown ? height - 1 - row : row) * srcPitch;
        uint8_t* out = m_Bits.get() + size_t(row) * dstPitch;
        if (bitCount == 8) {
            // Zeroing the row first clears the padding bytes that lie past width x 3.
            std::memset(out, 0, dstPitch);
            for (int32_t x = 0; x < info.width; ++x) {
                // Each palette entry is 4 bytes, and only the first three are copied, in the order
                // they are stored.
                const uint8_t* entry = palette + size_t(in[x]) * 4;
                out[x * 3 + 0] = entry[0];
                out[x * 3 + 1] = entry[1];
                out[x * 3 + 2] = entry[2];
            }
        } else {
            // For 24 and 32 bits the output depth equals the input depth, so both pitches are
            // equal and the padding is copied along with the pixels.
            std::memcpy(out, in, dstPitch);
        }
    }
    info.bitCount = uint16_t(outBits);
    m_FileHeader = file;
    m_InfoHeader = info;
    return true;
}

bool CBmpDecoder::AttachAlpha(const uint8_t* data, size_t size) {
    // The old plane is dropped first, so any false return leaves the image without alpha.
    m_AlphaBits.reset();
    if (!m_Bits) return false;
    // The plane is width times height bytes: a 100 x 50 picture needs 5000 bytes, and any extra
    // bytes are ignored.
    const size_t bytes = size_t(m_InfoHeader.width) * size_t(m_InfoHeader.height);
    if (!data || size < bytes) return false;
    m_AlphaBits = _Allocate(bytes);
    if (!m_AlphaBits) return false;
    std::memcpy(m_AlphaBits.get(), data, bytes);
    return true;
}
