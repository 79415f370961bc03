// Small operations on pictures that several screens need.
#pragma once

#include <string>

#include "graphics/surface.h"

// Turns the colour key into alpha: the alpha plane is switched on, every pixel of the key
// colour (24 bits at 24 and 32 bpp, the colour fields at 15 and 16 bpp) gets alpha 0 and
// every other pixel 255; then the colour key is switched off.
void ColorKeyToAlpha(ISurface& surface);

// Makes `target` a copy of `source` with red, green and blue scaled by brightness / 256
// (0..256). The alpha plane and an enabled colour key (key pixels stay the key) come along.
bool MakeDimmedCopy(ISurface& source, CSurface& target, int brightness);

// The small version of a picture used for thumbnails: "obj\small\" put in front of the name
// unless it already begins with "obj\small\" or "obj/small/".
std::string SmallPictureName(const std::string& name);
