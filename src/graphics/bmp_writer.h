// Writes any surface as a bottom-up 24-bit BMP (screenshots, save-slot thumbnails).
#pragma once

#include <string>
#include <vector>

#include "graphics/surface.h"

// The whole file in memory; false when the surface is not created or cannot be locked.
bool EncodeBMP24(ISurface* surface, std::vector<uint8_t>& out);
// Encodes and writes through the file layer; `who` names the caller in the log.
bool WriteBMP24(ISurface* surface, const std::string& fileName, const char* who);
