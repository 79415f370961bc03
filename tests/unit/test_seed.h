// Seeded random tests take their seeds through ForEachSeed. A failure names its seed:
//     seed 1234 (replay: KORVANE_TEST_SEED=1234)
// and with KORVANE_TEST_SEED set, every seeded test runs that one seed only, e.g.
//     KORVANE_TEST_SEED=1234 build/release/tests/unit_graphics --gtest_filter='BlendSimd.*'
// A test whose seeds stand for a list of cases maps a seed to its case with CaseOf, so a
// replayed seed draws the very case that failed.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

namespace test_seed {

// The seed KORVANE_TEST_SEED asks for, if any.
inline std::optional<uint32_t> ReplaySeed() {
    const char* text = std::getenv("KORVANE_TEST_SEED");
    if (!text || !*text) return std::nullopt;
    char* end = nullptr;
    const unsigned long value = std::strtoul(text, &end, 0);
    if (*end != '\0') {
        ADD_FAILURE() << "KORVANE_TEST_SEED=" << text << " is not a number";
        return std::nullopt;
    }
    return uint32_t(value);
}

// Calls run(seed) for the seeds first .. first + count - 1 (or the replayed seed alone), each
// under a trace that names it; stops at the first fatal failure.
template <typename Run>
void ForEachSeed(uint32_t first, uint32_t count, Run&& run) {
    const std::optional<uint32_t> replay = ReplaySeed();
    const uint32_t begin = replay ? *replay : first;
    const uint32_t end = replay ? *replay + 1 : first + count;
    for (uint32_t seed = begin; seed != end; ++seed) {
        SCOPED_TRACE(testing::Message()
                     << "seed " << seed << " (replay: KORVANE_TEST_SEED=" << seed << ")");
        run(seed);
        if (testing::Test::HasFatalFailure()) return;
    }
}

// The case (0 .. count - 1) a seed of ForEachSeed(first, count, ...) stands for.
inline uint32_t CaseOf(uint32_t seed, uint32_t first, uint32_t count) {
    return (seed - first) % count;
}

}  // namespace test_seed
