// CMersenneTwister: the MT19937 generator of 1998 with its 69069 seeding routine. An
// unseeded generator seeds itself with 4357 on first use.
#pragma once

#include <cstdint>

class CMersenneTwister {
public:
    static constexpr uint32_t kDefaultSeed = 4357;

    CMersenneTwister() = default;
    explicit CMersenneTwister(uint32_t seed) { Seed(seed); }

    void Seed(uint32_t seed);
    uint32_t Next();
    // A number below n (Next() mod n); 0 when n is 0 or less.
    int32_t Below(int32_t n) { return n > 0 ? int32_t(Next() % uint32_t(n)) : 0; }

private:
    static constexpr int kN = 624;
    void _Generate();

    uint32_t m_State[kN] = {};
    int m_Index = kN + 1;  // kN + 1: not seeded yet
};
