// The one-pass crossfade row of 32-bit pixels: out = second over first at alpha 1..254 with
// the blit family's T8 arithmetic (pixels equal in both sources are copied), reading both
// sources and writing the destination once.
#pragma once

#include <cstdint>

using CrossfadeRowFn = void (*)(uint8_t* out, const uint8_t* first, const uint8_t* second,
                                int alpha, int32_t count);

// The AVX2 row; null for other depth classes. Use only at processor level AVX2.
CrossfadeRowFn SelectCrossfadeRowAvx2(int depthClass);
// The definition the vector row must match.
void ScalarCrossfadeRow(uint8_t* out, const uint8_t* first, const uint8_t* second, int alpha,
                        int32_t count, int32_t from = 0);
