// The colour arithmetic tables every blend goes through, so that results are the same
// on every processor:
//   T8[a][v]     = floor(a x v / 255)
//   T555[l][c]   = the 555 colour whose channels are floor(channel x l / 31), l = 0..31
//   T565[l][c]   = the same for 565 colours
#pragma once

#include <cstdint>

struct BlendTables {
    uint8_t t8[256][256];
    uint16_t t555[32][32768];
    uint16_t t565[32][65536];
};

// Builds the tables once (thread-safe); later calls return at once. The program calls it
// at start-up; every user also reaches the tables through GetBlendTables, which builds them
// on first use.
void BuildBlendTables();
const BlendTables& GetBlendTables();
