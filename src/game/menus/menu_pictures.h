// Pictures the menu screens share: digit sets drawn by number, and the glow that grows
// under the hovered button and fades from the others.
#pragma once

#include <array>
#include <string>

#include "graphics/graphic_object.h"
#include "graphics/sprite.h"
#include "graphics/surface.h"

// Ten digit pictures (0 to 9) read from numbered files.
class CDigitSet {
public:
    // nameFormat holds one %03d, filled with first + digit. True when all ten loaded.
    bool Load(const char* nameFormat, int first);
    // Shows the digit (0..9) at (x, y); a digit that did not load leaves the sprite empty.
    void Show(CSprite& sprite, int digit, int32_t x, int32_t y);
    SIZE GetSize() const { return m_Digits[0].GetSize(); }

private:
    std::array<CSurface, 10> m_Digits;
};

// Loads the picture into the sprite and places it with the alpha. A picture that cannot be
// loaded is logged and leaves the sprite empty (placed all the same). True when loaded.
bool PlacePicture(CSprite& sprite, const std::string& name, int32_t x, int32_t y, int alpha = 256);

// The file name for `index` in a name holding one %03d.
std::string NumberedName(const char* nameFormat, int index);

// A glow picture: +50 alpha per frame while its button is hovered and it is below 255,
// -50 while it is not and above 0 (shown at most opaque).
void StepGlow(IPositionedObject& glow, bool hovered);
