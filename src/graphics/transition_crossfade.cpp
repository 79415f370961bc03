/*
 * Scalar crossfade row: from index `from` onward, each 32-bit pixel becomes second mixed over
 * first at alpha, or is copied when both sources match.
 */
#include "graphics/transition_crossfade.h"

#include "graphics/blend_pixel.h"

void ScalarCrossfadeRow(uint8_t* out, const uint8_t* first, const uint8_t* second, int alpha,
                        int32_t count, int32_t from) {
    const BlendTables& tables = GetBlendTables();
    for (int32_t i = from; i < count; ++i) {
        const uint32_t a = Pixel32::Load(first + i * 4), b = Pixel32::Load(second + i * 4);
        Pixel32::Store(out + i * 4, a == b ? a : MixPixel<Pixel32>(tables, alpha, b, a));
    }
}
