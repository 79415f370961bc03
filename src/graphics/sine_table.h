// The engine's sine table: 512 steps to the full turn, entry i = sin(2 pi i / 512) x 65536
// truncated toward zero, built once. Rotations, pulsing colours and screen shakes use it.
#pragma once

#include <cstdint>

// Entry k mod 512 (any k, negative ones too).
int32_t SineStep(int k);
// The cosine: entry (k + 128) mod 512.
inline int32_t CosineStep(int k) {
    return SineStep(k + 128);
}
