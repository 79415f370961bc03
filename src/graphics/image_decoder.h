// IImageDecoder and the decoded image both decoders fill: 24- or 32-bit pixel rows in
// bottom-up BMP order plus an optional top-down 8-bit alpha plane.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/geometry.h"

// The two BMP headers, as read from a file or as synthesised for a PNG.
struct BmpFileHeader {
    uint16_t type = 0;  // "BM"
    uint32_t fileSize = 0;
    uint16_t reserved1 = 0;
    uint16_t reserved2 = 0;
    uint32_t pixelOffset = 0;
};

struct BmpInfoHeader {
    uint32_t size = 0;
    int32_t width = 0;
    int32_t height = 0;
    uint16_t planes = 0;
    uint16_t bitCount = 0;
    uint32_t compression = 0;
    uint32_t imageSize = 0;
    int32_t xPelsPerMeter = 0;
    int32_t yPelsPerMeter = 0;
    uint32_t colorsUsed = 0;
    uint32_t colorsImportant = 0;
};

constexpr uint16_t kBmpType = 0x4D42;  // "BM" little-endian
constexpr size_t kBmpFileHeaderSize = 14;
constexpr size_t kBmpInfoHeaderSize = 40;
// Largest width or height, and largest pixel count, a decoder accepts; larger pictures are
// refused as damaged rather than risking memory for a corrupt size field.
constexpr int32_t kMaxImageSide = 8192;
constexpr int64_t kMaxImagePixels = int64_t(4096) * 4096;
// The largest picture file and alpha file read: the largest picture at 32 bits (or one byte
// per pixel), and room for headers and a palette.
constexpr uint32_t kMaxPictureFileSize = uint32_t(kMaxImagePixels * 4 + (1u << 20));
constexpr uint32_t kMaxAlphaFileSize = uint32_t(kMaxImagePixels + (1u << 20));

class IImageDecoder {
public:
    virtual ~IImageDecoder() = default;

    // Reads and decodes the named file through the file layer.
    [[nodiscard]] virtual bool Load(const std::string& fileName) = 0;
    // Decodes an image held in memory (Load reads the file and comes here).
    [[nodiscard]] virtual bool Decode(const uint8_t* data, size_t size) = 0;
    virtual void Release() = 0;

    virtual const uint8_t* GetBits() const = 0;
    virtual const uint8_t* GetAlphaBits() const = 0;
    virtual int GetBpp() const = 0;
    virtual SIZE GetSize() const = 0;
    virtual void GetSize(int32_t& width, int32_t& height) const = 0;
    virtual int32_t GetPitch() const = 0;
    virtual int32_t GetAlphaPitch() const = 0;

    virtual int32_t AlphaPitchFor(int32_t width) const = 0;
};

// What both decoders hold and answer alike.
class CDecodedImage : public IImageDecoder {
public:
    void Release() override;

    const uint8_t* GetBits() const override { return m_Bits.get(); }
    const uint8_t* GetAlphaBits() const override { return m_AlphaBits.get(); }
    int GetBpp() const override { return m_Bits ? m_InfoHeader.bitCount : 0; }
    SIZE GetSize() const override { return SIZE{m_InfoHeader.width, m_InfoHeader.height}; }
    void GetSize(int32_t& width, int32_t& height) const override {
        width = m_InfoHeader.width;
        height = m_InfoHeader.height;
    }
    int32_t GetPitch() const override {
        return PitchFor(m_InfoHeader.bitCount, m_InfoHeader.width);
    }
    int32_t GetAlphaPitch() const override {
        return m_AlphaBits ? AlphaPitchFor(m_InfoHeader.width) : 0;
    }

    // Why the last Decode refused its data, in plain English for the tools ("unsupported BMP
    // compression 1 (RLE8)"); empty after a success.
    const std::string& GetRefusal() const { return m_Refusal; }
    // The limits above as a sentence: "at most 8192 pixels a side and 16777216 in all".
    static std::string SizeLimitText();

    const BmpFileHeader& GetFileHeader() const { return m_FileHeader; }
    const BmpInfoHeader& GetInfoHeader() const { return m_InfoHeader; }

    // Bytes per row for a bit count (8, 24, 32; 0 for others), rounded up to 4.
    static int32_t PitchFor(int bitCount, int32_t width);

protected:
    // Allocates size bytes plus one; null (with a log line) when memory runs out.
    static std::unique_ptr<uint8_t[]> _Allocate(size_t size);
    // Reads the whole file through the file layer and decodes it; a log line says why not.
    [[nodiscard]] bool _LoadFile(const std::string& fileName);
    // Fills both headers for a bottom-up 24-bit picture of the given size.
    void _SynthesiseHeaders(int32_t width, int32_t height);

    BmpFileHeader m_FileHeader;
    BmpInfoHeader m_InfoHeader;
    std::unique_ptr<uint8_t[]> m_Bits;
    std::unique_ptr<uint8_t[]> m_AlphaBits;
    std::string m_Refusal;
};
