/*
 * Builds the table on the first call. k & 511 wraps any k, so k = -1 reads entry 511.
 */
#include "graphics/sine_table.h"

#include <cmath>

namespace {

struct SineTable {
    int32_t entry[512];
    SineTable() {
        for (int i = 0; i < 512; ++i)
            entry[i] = int32_t(std::sin(i * 2.0 * M_PI / 512.0) * 65536.0);
    }
};

}  // namespace

int32_t SineTableEntry(int k) {
    static const SineTable table;
    return table.entry[k & 511];
}
