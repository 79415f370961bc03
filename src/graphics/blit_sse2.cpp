// The SSE2 layer of the blit rows (x86-64 baseline).
#include <emmintrin.h>

#include <cstring>

#include "graphics/blit_simd.h"

namespace {

// The 128-bit operation set that Kernels is written over. Within a single 128-bit register, the
// unpacks already keep byte order, so nothing here needs to permute lanes.
struct VecSse2 {
    using Reg = __m128i;
    static constexpr int kBytes = 16;

    static Reg Load(const uint8_t* p) {
        return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    }
    static void Store(uint8_t* p, Reg v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); }
    static Reg Zero() { return _mm_setzero_si128(); }
    static Reg Set8(uint8_t v) { return _mm_set1_epi8(char(v)); }
    static Reg Set16(uint16_t v) { return _mm_set1_epi16(short(v)); }
    static Reg Set32(uint32_t v) { return _mm_set1_epi32(int(v)); }
    static Reg UnpackLo8(Reg a, Reg b) { return _mm_unpacklo_epi8(a, b); }
    static Reg UnpackHi8(Reg a, Reg b) { return _mm_unpackhi_epi8(a, b); }
    static Reg Pack16(Reg a, Reg b) { return _mm_packus_epi16(a, b); }
    static Reg MulLo16(Reg a, Reg b) { return _mm_mullo_epi16(a, b); }
    static Reg MulHi16(Reg a, Reg b) { return _mm_mulhi_epu16(a, b); }
    template <int N>
    static Reg Srli16(Reg a) {
        return _mm_srli_epi16(a, N);
    }
    template <int N>
    static Reg Slli16(Reg a) {
        return _mm_slli_epi16(a, N);
    }
    static Reg MulHiS16(Reg a, Reg b) { return _mm_mulhi_epi16(a, b); }
    template <int N>
    static Reg Srai16(Reg a) {
        return _mm_srai_epi16(a, N);
    }
    // The weights of bytes k..k+7 and k+8..k+15, as UnpackLo8 and UnpackHi8 spread them.
    static void LoadWeights(const uint16_t* w, Reg& lo, Reg& hi) {
        // A low unpack covers bytes 0 to 7 and a high unpack bytes 8 to 15, so two consecutive
        // loads of weights already match them.
        lo = _mm_loadu_si128(reinterpret_cast<const __m128i*>(w));
        hi = _mm_loadu_si128(reinterpret_cast<const __m128i*>(w + 8));
    }
    static Reg Add16(Reg a, Reg b) { return _mm_add_epi16(a, b); }
    static Reg Sub16(Reg a, Reg b) { return _mm_sub_epi16(a, b); }
    static Reg SubsU8(Reg a, Reg b) { return _mm_subs_epu8(a, b); }
    static Reg SubsU16(Reg a, Reg b) { return _mm_subs_epu16(a, b); }
    static Reg And(Reg a, Reg b) { return _mm_and_si128(a, b); }
    static Reg AndNot(Reg a, Reg b) { return _mm_andnot_si128(a, b); }
    static Reg Or(Reg a, Reg b) { return _mm_or_si128(a, b); }
    static Reg Xor(Reg a, Reg b) { return _mm_xor_si128(a, b); }
    static Reg CmpEq16(Reg a, Reg b) { return _mm_cmpeq_epi16(a, b); }
    static Reg CmpEq32(Reg a, Reg b) { return _mm_cmpeq_epi32(a, b); }
    // SSE2 has no byte blend, so and, andnot and or stand in for it. This is correct only for
    // masks whose lanes are all ones or all zeros, which is what the compare results give.
    static Reg Select(Reg mask, Reg a, Reg b) {
        return _mm_or_si128(_mm_and_si128(mask, a), _mm_andnot_si128(mask, b));
    }
    // Each byte is compared with zero, and the 16 movemask bits are all set only when every byte
    // matched.
    static bool AllZero(Reg a) { return _mm_movemask_epi8(_mm_cmpeq_epi8(a, Zero())) == 0xFFFF; }
    static bool AllOnes(Reg a) {
        return _mm_movemask_epi8(_mm_cmpeq_epi8(a, Set8(0xFF))) == 0xFFFF;
    }
    // Four alpha bytes, each repeated over its pixel's four bytes.
    static Reg ExpandAlpha32(const uint8_t* alpha) {
        int32_t bytes;
        // The memcpy reads exactly the four alpha bytes of the four pixels, whatever their
        // alignment.
        std::memcpy(&bytes, alpha, 4);
        const Reg a = _mm_cvtsi32_si128(bytes);
        // The first unpack turns a0 a1 into a0 a0 a1 a1; the second repeats each pair, giving each
        // pixel's alpha four times.
        const Reg x = _mm_unpacklo_epi8(a, a);
        return _mm_unpacklo_epi16(x, x);
    }
    // Eight alpha bytes as 16-bit lanes.
    static Reg LoadAlpha16(const uint8_t* alpha) {
        // Reads eight bytes and zero-extends each one to a 16-bit lane.
        return _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(alpha)), Zero());
    }
};

}  // namespace

BlitRowFn SelectBlitRowSse2(int depthClass, int srcMode) {
    return blit_simd::Kernels<VecSse2>::Select(depthClass, srcMode);
}

LerpRowFn SelectLerpRowSse2() {
    return &blit_simd::Kernels<VecSse2>::LerpRow;
}
