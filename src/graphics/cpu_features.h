// Which instruction-set extensions the blend routines may use. Detected once; the
// environment variable KORVANE_CPU=scalar|sse2|avx2 lowers the choice (for tests and
// comparisons). Every level computes the same pixels.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

enum class CpuLevel { Scalar = 0, Sse2 = 1, Avx2 = 2 };

// Feature bits as the processor reports them: bit 0 MMX, 1 SSE, 2 SSE2, 3 3DNow!,
// 4 extended 3DNow!, 5 AVX2 (with FMA).
enum CpuFeatureBits : uint32_t {
    kCpuMMX = 1u << 0,
    kCpuSSE = 1u << 1,
    kCpuSSE2 = 1u << 2,
    kCpu3DNow = 1u << 3,
    kCpu3DNowExt = 1u << 4,
    kCpuAVX2 = 1u << 5,
};

uint32_t GetCpuFeatureFlags();
// The highest level the processor supports.
CpuLevel GetCpuMaxLevel();
// The level the routines use: the maximum, lowered by KORVANE_CPU or SetCpuLevel.
CpuLevel GetCpuLevel();
// Chooses a level (raised no higher than the processor supports); returns the one set.
CpuLevel SetCpuLevel(CpuLevel level);
// "scalar", "sse2" or "avx2".
std::optional<CpuLevel> ParseCpuLevel(std::string_view text);
const char* CpuLevelName(CpuLevel level);
