/*
 * Builds the three lookup tables once into a heap object guarded by a once flag. GetBlendTables
 * triggers the build and returns a reference that lasts for the program's life. Concurrent first
 * callers wait inside call_once until the tables are complete.
 */
#include "graphics/blend_tables.h"

#include <memory>
#include <mutex>

namespace {

std::once_flag g_Once;
std::unique_ptr<BlendTables> g_Tables;

// One channel field scaled by level / 31.
constexpr uint32_t Scale(uint32_t field, uint32_t level) {
    // The result is floored: field 31 at level 16 gives 31 x 16 / 31 = 16, and field 1 at level 30
    // gives 0.
    return field * level / 31;
}

void Build() {
    auto t = std::make_unique<BlendTables>();
    for (uint32_t a = 0; a < 256; ++a) {
        for (uint32_t v = 0; v < 256; ++v) t->t8[a][v] = uint8_t(a * v / 255);
    }
    for (uint32_t l = 0; l < 32; ++l) {
        for (uint32_t c = 0; c < 32768; ++c) {
            t->t555[l][c] = uint16_t(Scale(c >> 10 & 0x1F, l) << 10 | Scale(c >> 5 & 0x1F, l) << 5 |
                                     Scale(c & 0x1F, l));
        }
        for (uint32_t c = 0; c < 65536; ++c) {
            // The 6-bit green field is also scaled by l / 31, so 63 stays 63 at l = 31 and becomes
            // 0 at l = 0.
            t->t565[l][c] = uint16_t(Scale(c >> 11 & 0x1F, l) << 11 | Scale(c >> 5 & 0x3F, l) << 5 |
                                     Scale(c & 0x1F, l));
        }
    }
    g_Tables = std::move(t);
}

}  // namespace

void BuildBlendTables() {
    std::call_once(g_Once, Build);
}

const BlendTables& GetBlendTables() {
    BuildBlendTables();
    return *g_Tables;
}
