/*
 * Detects the processor's instruction-set extensions once and keeps one process-wide level for the
 * blend routines. Detection and the initial level are computed lazily in function-local statics on
 * first use. The initial level is the highest supported one, lowered by KORVANE_CPU when that
 * variable is set. SetCpuLevel later caps any requested level at that maximum and stores it
 * atomically.
 */
#include "graphics/cpu_features.h"

#include <atomic>
#include <cstdlib>

#include "platform/log.h"

namespace {

uint32_t DetectFlags() {
    uint32_t flags = 0;
#if defined(__x86_64__) || defined(__i386__)
    __builtin_cpu_init();
    if (__builtin_cpu_supports("mmx")) flags |= kCpuMMX;
    if (__builtin_cpu_supports("sse")) flags |= kCpuSSE;
    if (__builtin_cpu_supports("sse2")) flags |= kCpuSSE2;
    // AVX2 counts only when FMA is also present.
    if (__builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma")) flags |= kCpuAVX2;
#endif
    return flags;
}

CpuLevel MaxLevelOf(uint32_t flags) {
    if (flags & kCpuAVX2) return CpuLevel::Avx2;
    if (flags & kCpuSSE2) return CpuLevel::Sse2;
    return CpuLevel::Scalar;
}

CpuLevel InitialLevel() {
    const CpuLevel max = MaxLevelOf(GetCpuFeatureFlags());
    const char* env = std::getenv("KORVANE_CPU");
    if (!env || !*env) return max;
    const std::optional<CpuLevel> wanted = ParseCpuLevel(env);
    if (!wanted) {
        KLOG_WARN("KORVANE_CPU=%s is not scalar, sse2 or avx2; using %s", env, CpuLevelName(max));
        return max;
    }
    // The environment can only lower the level. For example, avx2 on a machine that supports only
    // SSE2 gives sse2.
    return *wanted < max ? *wanted : max;
}

std::atomic<int>& LevelSlot() {
    // The level is kept in an atomic int so SetCpuLevel can change it while GetCpuLevel reads it
    // with relaxed ordering.
    static std::atomic<int> level{int(InitialLevel())};
    return level;
}

}  // namespace

uint32_t GetCpuFeatureFlags() {
    static const uint32_t flags = DetectFlags();
    return flags;
}

CpuLevel GetCpuMaxLevel() {
    return MaxLevelOf(GetCpuFeatureFlags());
}

CpuLevel GetCpuLevel() {
    return CpuLevel(LevelSlot().load(std::memory_order_relaxed));
}

CpuLevel SetCpuLevel(CpuLevel level) {
    const CpuLevel max = GetCpuMaxLevel();
    const CpuLevel chosen = level < max ? level : max;
    LevelSlot().store(int(chosen));
    return chosen;
}

std::optional<CpuLevel> ParseCpuLevel(std::string_view text) {
    if (text == "scalar") return CpuLevel::Scalar;
    if (text == "sse2") return CpuLevel::Sse2;
    if (text == "avx2") return CpuLevel::Avx2;
    return std::nullopt;
}

const char* CpuLevelName(CpuLevel level) {
    switch (level) {
        case CpuLevel::Scalar:
            return "scalar";
        case CpuLevel::Sse2:
            return "sse2";
        case CpuLevel::Avx2:
            return "avx2";
    }
    // Reached only for a value outside the enumerators.
    return "?";
}
