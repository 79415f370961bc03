// The 512-entry sine table shared by the rotation blend and the pulsing highlights:
// entry i = sin(i x 2 pi / 512) x 65536, truncated toward zero, built once.
#pragma once

#include <cstdint>

// Entry k mod 512 (any k, negative ones included).
int32_t SineTableEntry(int k);
