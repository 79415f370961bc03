// Reducing a picture to 256 colours (median cut, with Floyd-Steinberg dithering) so that
// large BMPs can be written with 8 bits per pixel.
#pragma once

#include <cstdint>
#include <vector>

// colours: 0x00RRGGBB per pixel, top-down rows of `width`. Fills a palette of at most 256
// entries and one index per pixel.
void QuantizeColours(const std::vector<uint32_t>& colours, int width,
                     std::vector<uint32_t>& palette, std::vector<uint8_t>& indexes);
