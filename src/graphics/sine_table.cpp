#include "graphics/sine_table.h"

#include <cmath>

namespace {

struct SSineTable {
    int32_t entry[512];
    SSineTable() {
        for (int i = 0; i < 512; ++i) entry[i] = int32_t(std::sin(i * 2.0 * M_PI / 512.0) * 65536.0);
    }
};

}  // namespace

int32_t SineStep(int k) {
    static const SSineTable table;
    return table.entry[k & 511];
}
