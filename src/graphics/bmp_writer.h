// Writes any surface as a bottom-up 24-bit BMP (screenshots, save-slot thumbnails).
#pragma once

#include <string>
#include <vector>

#include "graphics/surface.h"

// The whole file in memory; false when the surface is not created or cannot be locked.
bool EncodeBMP24(ISurface* surface, std::vector<uint8_t>& out);
// Encodes and writes through the file layer; false with a log line when it cannot.
[[nodiscard]] bool WriteBMP24(ISurface* surface, const std::string& fileName);
