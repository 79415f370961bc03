// CRuleImage: a grey mask that drives rule-shaped reveals. Two live in the process: the
// transition rule image (transitions) and the sprite rule image (blend mode 4).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "graphics/surface.h"

class CRuleImage {
public:
    static constexpr int kDefaultSoftness = 255;

    CRuleImage() = default;
    virtual ~CRuleImage() = default;
    CRuleImage(const CRuleImage&) = delete;
    CRuleImage& operator=(const CRuleImage&) = delete;

    // Loads a picture at 24 bpp and builds the plane; 0 for width or height means the picture's.
    [[nodiscard]] bool Load(const std::string& fileName, int32_t width = 0, int32_t height = 0);
    // Builds the plane from a surface, tiling it when the requested size is larger.
    [[nodiscard]] bool Build(ISurface* surface, int32_t width = 0, int32_t height = 0);
    void SetSoftness(int softness);
    int GetSoftness() const { return m_Softness; }
    void GetSize(int32_t& width, int32_t& height) const {
        width = m_Width;
        height = m_Height;
    }
    void Release();

    // Null without a plane (then the rule image draws nothing where it is used).
    const uint8_t* GetBits() const { return m_Bits.get(); }
    int32_t GetPitch() const { return m_Pitch; }
    uint8_t GetRule(int32_t x, int32_t y) const {
        return m_Bits[size_t(y) * size_t(m_Pitch) + size_t(x)];
    }

    // The ramp for progress p (0..1024) and softness g: (u - 256 v) / (g + 1) + offset,
    // clamped to 0..255, with u = (p x (g + 256) / 1024) x 256.
    static void BuildRamp(int p, int softness, uint8_t (&ramp)[256], int offset = 0);

private:
    std::unique_ptr<uint8_t[]> m_Bits;
    int32_t m_Width = 0;
    int32_t m_Height = 0;
    int32_t m_Pitch = 0;
    int m_Softness = kDefaultSoftness;
};

CRuleImage& GetTransitionRuleImage();
CRuleImage& GetSpriteRuleImage();
