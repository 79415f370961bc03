/*
 * Produces 32-bit pseudo-random numbers from a 624-word state. Seed fills the state, _Generate
 * rewrites all of it in one pass once every word has been handed out, and Next scrambles each word
 * with shifts and masks before returning it. A generator that was never seeded seeds itself with
 * kDefaultSeed on its first refill.
 */
#include "graphics/mersenne_twister.h"

namespace {
constexpr int kM = 397;
constexpr uint32_t kMatrixA = 0x9908B0DFu;
constexpr uint32_t kUpperMask = 0x80000000u;
constexpr uint32_t kLowerMask = 0x7FFFFFFFu;
}  // namespace

void CMersenneTwister::Seed(uint32_t seed) {
    // Line 25 of Table 1 in Knuth, TAOCP vol. 2 (2nd ed.), p. 102.
    m_State[0] = seed;
    // The unsigned multiply wraps modulo 2^32, so each word is the previous one times 69069,
    // truncated to 32 bits.
    for (int i = 1; i < kN; ++i) m_State[i] = 69069u * m_State[i - 1];
    m_Index = kN;
}

void CMersenneTwister::_Generate() {
    if (m_Index == kN + 1) Seed(kDefaultSeed);
    for (int k = 0; k < kN; ++k) {
        // Joins the top bit of this word with the low 31 bits of the next; the modulo wraps the
        // last word round to word 0.
        const uint32_t y = (m_State[k] & kUpperMask) | (m_State[(k + 1) % kN] & kLowerMask);
        m_State[k] = m_State[(k + kM) % kN] ^ (y >> 1) ^ ((y & 1u) ? kMatrixA : 0u);
    }
    m_Index = 0;
}

uint32_t CMersenneTwister::Next() {
    if (m_Index >= kN) _Generate();
    uint32_t y = m_State[m_Index++];
    y ^= y >> 11;
    y ^= (y << 7) & 0x9D2C5680u;
    y ^= (y << 15) & 0xEFC60000u;
    y ^= y >> 18;
    return y;
}
