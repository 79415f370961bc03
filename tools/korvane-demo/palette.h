// Reducing a picture to 256 colours (median cut, then dithering) so that large pictures
// can be written with 8 bits per pixel.
#pragma once

#include <cstdint>
#include <vector>

// Floyd-Steinberg spreads each pixel's error to its neighbours (the smoothest gradients);
// ordered dithering adds a fixed 4 x 4 pattern instead, whose regular runs compress far
// better in a PNG.
enum class Dither { FloydSteinberg, Ordered };

// colours: 0x00RRGGBB per pixel, top-down rows of `width`. Fills a palette of at most 256
// entries and one index per pixel.
void QuantizeColours(const std::vector<uint32_t>& colours, int width,
                     std::vector<uint32_t>& palette, std::vector<uint8_t>& indexes,
                     Dither dither = Dither::FloydSteinberg);
