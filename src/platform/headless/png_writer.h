// Writes 24-bit RGB pixels as a PNG file (screenshots of the headless window).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// rgb: width * height * 3 bytes, rows top-down. False (with a log line) on failure.
bool WritePngRgb(const std::string& path, const std::vector<uint8_t>& rgb, int32_t width,
                 int32_t height);

}  // namespace platform
