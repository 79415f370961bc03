// The title background held by the game object: "obj\c_000_000.bmp" shown at an adjustable
// brightness (0..256). The opening, the title menu and several menus put it into their draw
// lists; the picture it shows is a dimmed copy of the original, rebuilt when the brightness
// changes, so screens may also draw into it (the sound room tints it).
#pragma once

#include "graphics/sprite.h"

class CTitleBackground : public CSprite {
public:
    static constexpr const char* kPicture = "obj\\c_000_000.bmp";

    // Loads the original on first use. The shown picture is rebuilt even when the
    // brightness is the same, so that drawings into it are undone, and placed whole at
    // (0, 0), opaque and unclipped: each screen sets it up anew.
    void SetBrightness(int brightness);
    int GetBrightness() const { return m_Brightness; }
    // The picture shown, for drawing into it.
    CSurface& GetPicture() { return m_Shown; }
    // After the display changed: the original is read again and the picture rebuilt.
    void Restore();

private:
    CSurface m_Original;
    CSurface m_Shown;
    int m_Brightness = 256;
};
