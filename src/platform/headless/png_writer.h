// Writes 24-bit RGB pixels as a PNG file (screenshots, pictures the tools draw).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// 0x00RRGGBB words as R, G, B bytes.
std::vector<uint8_t> PixelsToRgb(const std::vector<uint32_t>& pixels);

// rgb: width * height * 3 bytes, rows top-down. False (with a log line) on failure.
bool EncodePngRgb(const std::vector<uint8_t>& rgb, int32_t width, int32_t height,
                  std::vector<uint8_t>& png);
// Encodes and replaces the file whole (ReplaceFile, without waiting for the disk). False (with
// a log line, errno telling why when the file could not be written) on failure.
bool WritePngRgb(const std::string& path, const std::vector<uint8_t>& rgb, int32_t width,
                 int32_t height);

}  // namespace platform
