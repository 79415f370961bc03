// The AVX2 layer of the blit rows; compiled with -mavx2 and used only when the CPU has it.
#include <immintrin.h>

#include "graphics/blit_simd.h"

namespace {

struct VecAvx2 {
    using Reg = __m256i;
    static constexpr int kBytes = 32;

    static Reg Load(const uint8_t* p) {
        return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
    }
    static void Store(uint8_t* p, Reg v) { _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v); }
    static Reg Zero() { return _mm256_setzero_si256(); }
    static Reg Set8(uint8_t v) { return _mm256_set1_epi8(char(v)); }
    static Reg Set16(uint16_t v) { return _mm256_set1_epi16(short(v)); }
    static Reg Set32(uint32_t v) { return _mm256_set1_epi32(int(v)); }
    // Unpack and pack work within each 128-bit half; used in pairs they keep the pixel order.
    static Reg UnpackLo8(Reg a, Reg b) { return _mm256_unpacklo_epi8(a, b); }
    static Reg UnpackHi8(Reg a, Reg b) { return _mm256_unpackhi_epi8(a, b); }
    static Reg Pack16(Reg a, Reg b) { return _mm256_packus_epi16(a, b); }
    static Reg MulLo16(Reg a, Reg b) { return _mm256_mullo_epi16(a, b); }
    static Reg MulHi16(Reg a, Reg b) { return _mm256_mulhi_epu16(a, b); }
    template <int N>
    static Reg Srli16(Reg a) {
        return _mm256_srli_epi16(a, N);
    }
    template <int N>
    static Reg Slli16(Reg a) {
        return _mm256_slli_epi16(a, N);
    }
    static Reg MulHiS16(Reg a, Reg b) { return _mm256_mulhi_epi16(a, b); }
    template <int N>
    static Reg Srai16(Reg a) {
        return _mm256_srai_epi16(a, N);
    }
    // UnpackLo8 takes bytes 0-7 and 16-23, UnpackHi8 bytes 8-15 and 24-31: weights to match.
    static void LoadWeights(const uint16_t* w, Reg& lo, Reg& hi) {
        const Reg w0 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(w));
        const Reg w1 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(w + 16));
        lo = _mm256_permute2x128_si256(w0, w1, 0x20);
        hi = _mm256_permute2x128_si256(w0, w1, 0x31);
    }
    static Reg Add16(Reg a, Reg b) { return _mm256_add_epi16(a, b); }
    static Reg Sub16(Reg a, Reg b) { return _mm256_sub_epi16(a, b); }
    static Reg SubsU8(Reg a, Reg b) { return _mm256_subs_epu8(a, b); }
    static Reg SubsU16(Reg a, Reg b) { return _mm256_subs_epu16(a, b); }
    static Reg And(Reg a, Reg b) { return _mm256_and_si256(a, b); }
    static Reg AndNot(Reg a, Reg b) { return _mm256_andnot_si256(a, b); }
    static Reg Or(Reg a, Reg b) { return _mm256_or_si256(a, b); }
    static Reg Xor(Reg a, Reg b) { return _mm256_xor_si256(a, b); }
    static Reg CmpEq16(Reg a, Reg b) { return _mm256_cmpeq_epi16(a, b); }
    static Reg CmpEq32(Reg a, Reg b) { return _mm256_cmpeq_epi32(a, b); }
    static Reg Select(Reg mask, Reg a, Reg b) { return _mm256_blendv_epi8(b, a, mask); }
    static bool AllZero(Reg a) { return _mm256_testz_si256(a, a); }
    static bool AllOnes(Reg a) { return _mm256_testc_si256(a, _mm256_set1_epi32(-1)); }
    // Eight alpha bytes, each repeated over its pixel's four bytes; pixels 0-3 in the low
    // half and 4-7 in the high half, as a 32-byte load of eight pixels lies.
    static Reg ExpandAlpha32(const uint8_t* alpha) {
        const __m128i a = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(alpha));
        const __m128i x = _mm_unpacklo_epi8(a, a);
        return _mm256_set_m128i(_mm_unpackhi_epi16(x, x), _mm_unpacklo_epi16(x, x));
    }
    // Sixteen alpha bytes as 16-bit lanes.
    static Reg LoadAlpha16(const uint8_t* alpha) {
        return _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(alpha)));
    }
};

}  // namespace

BlitRowFn SelectBlitRowAvx2(int depthClass, int srcMode) {
    return blit_simd::Kernels<VecAvx2>::Select(depthClass, srcMode);
}

LerpRowFn SelectLerpRowAvx2() {
    return &blit_simd::Kernels<VecAvx2>::LerpRow;
}
