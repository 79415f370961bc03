// CImageFile: reads one picture file, choosing the decoder by the file's extension
// ("png" in any letter case is PNG; everything else, including no extension, is BMP).
#pragma once

#include <memory>
#include <string>

#include "graphics/image_decoder.h"

class CImageFile {
public:
    CImageFile() = default;
    virtual ~CImageFile() = default;
    CImageFile(const CImageFile&) = delete;
    CImageFile& operator=(const CImageFile&) = delete;

    // Reads and decodes the file through the file layer (a BMP also pairs its ".alp").
    [[nodiscard]] virtual bool Open(const std::string& fileName);
    // Decodes a picture already in memory; the name only chooses the decoder.
    [[nodiscard]] bool OpenMemory(const std::string& fileName, const uint8_t* data, size_t size);
    virtual void Close() { m_Decoder.reset(); }

    const uint8_t* GetBits() const { return m_Decoder ? m_Decoder->GetBits() : nullptr; }
    const uint8_t* GetAlphaBits() const { return m_Decoder ? m_Decoder->GetAlphaBits() : nullptr; }
    int GetBpp() const { return m_Decoder ? m_Decoder->GetBpp() : 0; }
    SIZE GetSize() const { return m_Decoder ? m_Decoder->GetSize() : SIZE{}; }
    void GetSize(int32_t& width, int32_t& height) const {
        const SIZE s = GetSize();
        width = s.cx;
        height = s.cy;
    }
    int32_t GetPitch() const { return m_Decoder ? m_Decoder->GetPitch() : 0; }
    int32_t GetAlphaPitch() const { return m_Decoder ? m_Decoder->GetAlphaPitch() : 0; }

    // True when the name's extension is "png" in any letter case.
    static bool IsPngName(const std::string& fileName);

private:
    std::unique_ptr<IImageDecoder> _NewDecoder(const std::string& fileName);

    std::unique_ptr<IImageDecoder> m_Decoder;
};
