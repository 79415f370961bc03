// The AVX2 crossfade row; compiled with -mavx2 and used only when the CPU has it.
#include <immintrin.h>

#include "graphics/transition_crossfade.h"

namespace {

// floor(a x v / 255) for every byte v is the high half of v x m with m = ceil(a x 65536 / 255)
// (a in 1..254): the excess v x (m - a x 65536 / 255) / 65536 stays below 255 / 65536, less
// than the 1 / 255 that separates a x v / 255 from the next integer.
short Magic(int a) {
    return short((a * 65536 + 254) / 255);
}

void Crossfade32(uint8_t* out, const uint8_t* first, const uint8_t* second, int alpha,
                 int32_t count) {
    const __m256i ms = _mm256_set1_epi16(Magic(alpha)), md = _mm256_set1_epi16(Magic(255 - alpha));
    const __m256i z = _mm256_setzero_si256();
    int32_t i = 0;
    for (; i + 8 <= count; i += 8) {
        const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(second + i * 4));
        const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(first + i * 4));
        const __m256i lo = _mm256_add_epi16(_mm256_mulhi_epu16(_mm256_unpacklo_epi8(s, z), ms),
                                            _mm256_mulhi_epu16(_mm256_unpacklo_epi8(d, z), md));
        const __m256i hi = _mm256_add_epi16(_mm256_mulhi_epu16(_mm256_unpackhi_epi8(s, z), ms),
                                            _mm256_mulhi_epu16(_mm256_unpackhi_epi8(d, z), md));
        const __m256i mixed = _mm256_packus_epi16(lo, hi);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i * 4),
                            _mm256_blendv_epi8(mixed, d, _mm256_cmpeq_epi32(s, d)));
    }
    ScalarCrossfadeRow(out, first, second, alpha, count, i);
}

}  // namespace

CrossfadeRowFn SelectCrossfadeRowAvx2(int depthClass) {
    return depthClass == 3 ? &Crossfade32 : nullptr;
}
