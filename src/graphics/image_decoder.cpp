/*
 * Owns a decoded picture's pixel and alpha arrays with BMP file and info headers; _LoadFile
 * empties the image, reads the file under a size cap and passes the bytes to Decode, logging
 * either failure.
 */
#include "graphics/image_decoder.h"

#include <new>
#include <vector>

#include "file/file.h"
#include "platform/log.h"
#include "platform/text/encoding.h"

void CDecodedImage::Release() {
    m_Bits.reset();
    m_AlphaBits.reset();
    m_FileHeader = BmpFileHeader{};
    m_InfoHeader = BmpInfoHeader{};
    m_Refusal.clear();
}

std::string CDecodedImage::SizeLimitText() {
    return "at most " + std::to_string(kMaxImageSide) + " pixels a side and " +
           std::to_string(kMaxImagePixels) + " in all";
}

int32_t CDecodedImage::PitchFor(int bitCount, int32_t width) {
    int32_t bytes = 0;
    switch (bitCount) {
        case 8:
            bytes = width;
            break;
        case 24:
            bytes = width * 3;
            break;
        case 32:
            bytes = width * 4;
            break;
        default:
            return 0;
    }
    // Rows are padded to 4 bytes: width 5 at 24 bits is 15 bytes, padded to 16; other bit counts
    // give 0.
    return (bytes + 3) & ~3;
}

std::unique_ptr<uint8_t[]> CDecodedImage::_Allocate(size_t size) {
    // With nothrow a failed allocation gives null, logged, instead of an exception; one byte
    // beyond size is allocated.
    std::unique_ptr<uint8_t[]> p(new (std::nothrow) uint8_t[size + 1]);
    if (!p) KLOG_ERROR("out of memory (%zu bytes)", size + 1);
    return p;
}

void CDecodedImage::_SynthesiseHeaders(int32_t width, int32_t height) {
    const uint32_t rowSize = uint32_t(PitchFor(24, width));
    // 54 is the 14-byte file header plus the 40-byte info header; rows are 24-bit and padded.
    m_FileHeader = BmpFileHeader{kBmpType, uint32_t(54 + height * rowSize), 0, 0, 54};
    m_InfoHeader = BmpInfoHeader{};
    m_InfoHeader.size = 40;
    m_InfoHeader.width = width;
    m_InfoHeader.height = height;
    m_InfoHeader.planes = 1;
    m_InfoHeader.bitCount = 24;
    m_InfoHeader.imageSize = uint32_t(height) * rowSize;
}

bool CDecodedImage::_LoadFile(const std::string& fileName) {
    // Released first, so a failed load leaves the image empty.
    Release();
    std::vector<uint8_t> bytes;
    if (!LoadFileBytes(fileName, bytes, kMaxPictureFileSize)) {
        KLOG_ERROR("cannot open %s", platform::SjisToUtf8(fileName).c_str());
        return false;
    }
    if (!Decode(bytes.data(), bytes.size())) {
        KLOG_ERROR("cannot decode %s", platform::SjisToUtf8(fileName).c_str());
        return false;
    }
    return true;
}
