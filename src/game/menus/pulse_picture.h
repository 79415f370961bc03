// CPulsePicture: a highlight whose whole picture is one colour that pulses. The colour swings
// by up to the amplitude on each of red, green and blue along the sine table and back; only
// the picture's size and alpha plane shape it, so a loaded picture is refilled with the
// colour of its centre.
#pragma once

#include <cstdint>
#include <string>

#include "graphics/sprite.h"

class CPulsePicture : public CSprite {
public:
    static constexpr int kAmplitude = 38;
    static constexpr int kSpeed = 4;
    static constexpr int kPhases = 512;

    // A picture of that size filled with the colour (a colour value, 0x00RRGGBB).
    bool Create(int32_t width, int32_t height, COLORVALUE color, int bpp, bool flag);
    // The picture's centre pixel becomes the colour.
    bool Load(const std::string& fileName, int bpp = 0, bool flag = false) override;

    // Advances the pulse; a colour change marks the picture dirty unless it stays invisible.
    void Update() override;
    // Refills the picture with the shown colour when it changed, then draws as a sprite.
    void Draw(CSurface* target, int32_t left, int32_t top, int32_t right, int32_t bottom) override;

    COLORVALUE GetBaseColor() const { return m_Base; }
    COLORVALUE GetShownColor() const { return m_Shown; }

private:
    void _SetColor(COLORVALUE color);

    COLORVALUE m_Base = 0;
    COLORVALUE m_Shown = 0;
    COLORVALUE m_Filled = 0;
    int m_Amplitude = kAmplitude;
    int m_Speed = kSpeed;
    int m_Phase = 0;
    int m_LastAlpha = 0;
};
