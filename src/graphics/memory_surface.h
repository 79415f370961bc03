// CMemorySurface: a surface in plain memory, top-down rows, pitch rounded up to 4 bytes,
// with an optional separate 8-bit alpha plane.
#pragma once

#include <memory>
#include <string>

#include "graphics/surface.h"
#include "platform/process_memory.h"

class CImageFile;

// Lock and Unlock do no mapping, so the bits stay addressable for as long as the surface is
// created.
class CMemorySurface : public ISurface {
public:
    // The public constructor uses the memory kind base. Derived classes pass their own base
    // through the protected constructor, so their format indices fall in another range.
    CMemorySurface() : CMemorySurface(kKindBase) {}
    ~CMemorySurface() override;
    CMemorySurface(const CMemorySurface&) = delete;
    CMemorySurface& operator=(const CMemorySurface&) = delete;

    [[nodiscard]] bool Create(int32_t width, int32_t height, int bpp, bool flag = false) override;
    [[nodiscard]] bool Load(const std::string& fileName, int bpp, bool flag = false) override;
    // Creates the surface from an image that is already decoded (Load's second half).
    [[nodiscard]] bool LoadImage(const CImageFile& image, const std::string& fileName, int bpp);
    bool SaveBMP(const std::string& fileName) override;
    void Release() override;

    void SetColorKeyEnable(bool enable) override;
    void SetAlphaEnable(bool enable) override;
    bool IsColorKeyEnable() const override { return m_ColorKeyEnable; }
    bool IsAlphaEnable() const override { return m_AlphaEnable; }
    void SetColorKey(COLORREF key) override;
    COLORVALUE GetColorKey() const override { return m_ColorKey; }

    // Being created depends only on the colour bits; HasAlpha checks the alpha plane on its own.
    bool IsCreated() const override { return m_Bits != nullptr; }
    bool HasAlpha() const override { return m_AlphaBits != nullptr; }
    int GetFormat() const override { return m_Format; }
    SIZE GetSize() const override { return SIZE{m_Width, m_Height}; }
    void GetSize(int32_t& width, int32_t& height) const override {
        width = m_Width;
        height = m_Height;
    }
    int GetBpp() const override { return m_Bpp; }

    // Lock only reports whether the bits exist, so Unlock has nothing to undo.
    bool Lock() override { return IsCreated(); }
    void Unlock() override {}
    uint8_t* GetBits() override { return m_Bits.get(); }
    int32_t GetPitch() const override { return m_Pitch; }
    uint8_t* GetAlphaBits() override { return m_AlphaBits.get(); }
    int32_t GetAlphaPitch() const override { return m_AlphaPitch; }

    void SetPixel(int32_t x, int32_t y, COLORVALUE color) override;
    COLORVALUE GetPixel(int32_t x, int32_t y) override;
    void SetAlpha(int32_t x, int32_t y, uint8_t alpha) override;
    uint8_t GetAlpha(int32_t x, int32_t y) override;

    void Fill(COLORREF color) override;
    void Fill(COLORREF color, int32_t left, int32_t top, int32_t right, int32_t bottom) override;
    void FillAlpha(uint8_t alpha) override;
    void FillAlpha(uint8_t alpha, int32_t left, int32_t top, int32_t right,
                   int32_t bottom) override;
    void CopyAlpha(ISurface* source, int32_t dstLeft, int32_t dstTop, int32_t dstRight,
                   int32_t dstBottom, int32_t srcLeft, int32_t srcTop, int32_t srcRight,
                   int32_t srcBottom) override;

    bool Restore() override;
    void SetAutoRestore(bool autoRestore) override { m_AutoRestore = autoRestore; }
    bool IsAutoRestore() const override { return m_AutoRestore; }
    void SetOwner(SurfaceOwner owner) override { m_Owner = owner; }
    SurfaceOwner GetOwner() const override { return m_Owner; }

    // Recomputes the format index from the depth and the transparency flags.
    void UpdateFormat();

protected:
    static constexpr int kKindBase = 0;
    explicit CMemorySurface(int kindBase) : m_KindBase(kindBase) {}

private:
    bool _AllocateAlpha();

    // This is the kind base of the format index, which is kind base + 4 × depth class +
    // transparency mode. For example, a 32 bpp memory surface with a colour key gives 0 + 4×3 + 1
    // = 13.
    const int m_KindBase;
    SurfaceOwner m_Owner = nullptr;
    platform::PictureMemory m_Bits;
    // The separate alpha plane has one byte per pixel and rows of m_AlphaPitch bytes.
    std::unique_ptr<uint8_t[]> m_AlphaBits;
    int32_t m_Width = 0;
    int32_t m_Height = 0;
    int m_Bpp = 0;
    // Bytes per colour row, equal to width times bytes per pixel rounded up to 4. For example, 10
    // pixels at 24 bpp take 30 bytes and are stored in 32.
    int32_t m_Pitch = 0;
    int32_t m_AlphaPitch = 0;
    bool m_ColorKeyEnable = false;
    bool m_AlphaEnable = false;
    bool m_AutoRestore = true;
    COLORVALUE m_ColorKey = 0;
    std::string m_FileName;
    // The value -1 means no format index has been computed yet.
    int m_Format = -1;
};
