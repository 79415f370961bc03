// Every SIMD row against the scalar row on seeded random images, with guard pages on both
// sides of every buffer; then whole blends through CSurface, compared by CRC per level.
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>
#include <zlib.h>

#include <cstring>
#include <vector>

#include "graphics/blit_rows.h"
#include "graphics/cpu_features.h"
#include "graphics/mersenne_twister.h"
#include "graphics/surface.h"
#include "graphics/surface_lock.h"
#include "platform/virtual_clock.h"
#include "unit/test_seed.h"

namespace {

// Bytes placed so that the first byte follows one inaccessible page and the last byte
// precedes another (or, with atEnd false, starts right after the first one).
class GuardedBuffer {
public:
    // Rounds the size up to whole pages and maps one extra page on each side; for 280 bytes with
    // 4096-byte pages that is 1 page and a 3-page mapping.
    GuardedBuffer(size_t size, bool atEnd) : m_Size(size) {
        const size_t page = size_t(sysconf(_SC_PAGESIZE));
        m_Pages = (size + page - 1) / page;
        m_MapSize = (m_Pages + 2) * page;
        m_Map = static_cast<uint8_t*>(
            mmap(nullptr, m_MapSize, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
        // Only the middle pages become readable and writable, so touching the first or last page
        // faults.
        mprotect(m_Map + page, m_Pages * page, PROT_READ | PROT_WRITE);
        // With atEnd the last byte sits just before the upper guard page, so any read or write
        // past the end faults; otherwise the first byte follows the lower guard page, catching
        // reads before the start.
        m_Data = atEnd ? m_Map + page + m_Pages * page - size : m_Map + page;
    }
    ~GuardedBuffer() { munmap(m_Map, m_MapSize); }
    // A copy would unmap the same mapping twice.
    GuardedBuffer(const GuardedBuffer&) = delete;
    GuardedBuffer& operator=(const GuardedBuffer&) = delete;
    uint8_t* Data() { return m_Data; }

private:
    size_t m_Size;
    size_t m_Pages = 0;
    size_t m_MapSize = 0;
    uint8_t* m_Map = nullptr;
    uint8_t* m_Data = nullptr;
};

// Alpha values that exercise the fast paths: runs of 0 and 255 as well as partial values.
uint8_t RandomAlpha(CMersenneTwister& r) {
    // k from 0 to 7: 0 to 2 give 0 (3 in 8), 3 and 4 give 255 (2 in 8), the rest a random byte.
    const uint32_t k = r.Next() % 8;
    return k < 3 ? 0 : k < 5 ? 255 : uint8_t(r.Next());
}

void FillRandom(CMersenneTwister& r, uint8_t* p, size_t n) {
    for (size_t i = 0; i < n; ++i) p[i] = uint8_t(r.Next());
}

// Only levels the CPU supports are returned; with none, the SIMD loops below run no iterations.
std::vector<CpuLevel> SimdLevels() {
    std::vector<CpuLevel> levels;
    for (CpuLevel l : {CpuLevel::Sse2, CpuLevel::Avx2}) {
        if (l <= GetCpuMaxLevel()) levels.push_back(l);
    }
    return levels;
}

TEST(BlendSimd, LevelSelection) {
    EXPECT_EQ(ParseCpuLevel("scalar"), CpuLevel::Scalar);
    EXPECT_EQ(ParseCpuLevel("avx2"), CpuLevel::Avx2);
    EXPECT_FALSE(ParseCpuLevel("mmx").has_value());
    const CpuLevel before = GetCpuLevel();
    // SetCpuLevel returns the level actually set: a request above the CPU's maximum is cut down to
    // it.
    EXPECT_EQ(SetCpuLevel(CpuLevel::Scalar), CpuLevel::Scalar);
    EXPECT_EQ(SetCpuLevel(CpuLevel::Avx2), GetCpuMaxLevel());
    // The level is shared by later tests, so the one read at the start is put back.
    SetCpuLevel(before);
}

// The SIMD rows divide by 255 and by 31 with a multiply and a shift: exact over the range.
TEST(BlendSimd, DivisionByMultiplyIsExact) {
    // At the top of the range 65025 * 0x8081 = 2139127425, which fits in 32 bits, and shifted
    // right by 23 gives 255.
    for (uint32_t x = 0; x <= 255 * 255; ++x) ASSERT_EQ((x * 0x8081u) >> 23, x / 255) << x;
    // At the top, 1953 * 2115 = 4130595, and shifted right by 16 gives 63.
    for (uint32_t x = 0; x <= 63 * 31; ++x) ASSERT_EQ((x * 2115u) >> 16, x / 31) << x;
}

TEST(BlendSimd, RowsMatchScalarWithGuardPages) {
    // Values on both sides of multiples of 8 and the ends 1 and 255; at 16 bpp opacity 7 changes
    // nothing while 8 uses level 1.
    const int opacities[] = {1, 7, 8, 9, 100, 128, 200, 247, 248, 254, 255};
    test_seed::ForEachSeed(1, 300, [&](uint32_t seed) {
        // Each seed fixes every choice below, so a failing case can be run again from its seed
        // alone.
        CMersenneTwister r(seed);
        const int depthClass = int(r.Next() % 4);
        const int srcMode = int(r.Next() % 3);
        const int opacity = opacities[r.Next() % std::size(opacities)];
        const int32_t count = int32_t(1 + r.Next() % 70);
        const bool atEnd = (r.Next() & 1) != 0;
        // Depth classes 0 and 1 have 2 bytes per pixel, 2 has 3 and 3 has 4: for example 70 pixels
        // of class 2 take 210 bytes.
        const int bytes = depthClass <= 1 ? 2 : depthClass == 2 ? 3 : 4;
        const size_t n = size_t(count) * size_t(bytes);

        std::vector<uint8_t> src(n), dst(n), alpha(static_cast<size_t>(count));
        FillRandom(r, src.data(), n);
        FillRandom(r, dst.data(), n);
        for (uint8_t& a : alpha) a = RandomAlpha(r);
        // Some equal pixels and some key pixels.
        for (int32_t i = 0; i < count; i += 5)
            std::memcpy(&dst[size_t(i) * bytes], &src[size_t(i) * bytes], size_t(bytes));
        BlendContext ctx;
        ctx.tables = &GetBlendTables();
        ctx.opacity = opacity;
        // The key is the first source pixel's bytes, masked to the pixel width; every third source
        // pixel is then set to it so keyed pixels appear in the row.
        std::memcpy(&ctx.key, &src[0], size_t(bytes));
        ctx.key &= bytes == 2 ? 0xFFFFu : 0xFFFFFFu;
        for (int32_t i = 0; i < count; i += 3)
            std::memcpy(&src[size_t(i) * bytes], &src[0], size_t(bytes));

        // The scalar row writes into a copy, leaving dst unchanged as the starting point for every
        // SIMD level.
        std::vector<uint8_t> expect = dst;
        const BlitRow scalarRow{expect.data(), nullptr, src.data(), alpha.data(), count};
        SelectBlitRows(depthClass, srcMode, false, CpuLevel::Scalar).For(opacity)(ctx, scalarRow);

        for (CpuLevel level : SimdLevels()) {
            // Fresh guarded buffers per level, so each level starts from the same bytes and any
            // access outside the row's bytes faults.
            GuardedBuffer gs(n, atEnd), gd(n, atEnd), ga(size_t(count), atEnd);
            std::memcpy(gs.Data(), src.data(), n);
            std::memcpy(gd.Data(), dst.data(), n);
            std::memcpy(ga.Data(), alpha.data(), size_t(count));
            const BlitRow row{gd.Data(), nullptr, gs.Data(), ga.Data(), count};
            SelectBlitRows(depthClass, srcMode, false, level).For(opacity)(ctx, row);
            // Only the n destination bytes are compared, by CRC.
            ASSERT_EQ(crc32(0, gd.Data(), uInt(n)), crc32(0, expect.data(), uInt(n)))
                << "level " << CpuLevelName(level) << " depth class " << depthClass << " mode "
                << srcMode << " opacity " << opacity << " count " << count;
        }
    });
}

// The CRC of the destination after drawing a random source onto a random destination.
uint32_t DrawAndCrc(uint32_t seed, int bpp, int srcMode, bool dstAlpha, int mode, int opacity,
                    int param) {
    // Random values are drawn in a fixed order (destination, source, source alpha, destination
    // alpha), so equal seeds give equal images at every level.
    CMersenneTwister r(seed);
    CSurface dst, src;
    EXPECT_TRUE(dst.Create(83, 61, bpp) && src.Create(67, 45, bpp));
    for (CSurface* s : {&dst, &src}) {
        CSurfaceLock lock(s);
        // Fills pitch times height bytes, padding at the end of each row included.
        FillRandom(r, s->GetBits(), size_t(s->GetPitch()) * size_t(s->GetSize().cy));
    }
    if (srcMode == kTransColorKey) {
        src.SetColorKey(0x00FF00);
        src.SetColorKeyEnable(true);
        // Puts the key colour on every third column of every second row: 23 by 23 keyed pixels.
        for (int32_t y = 0; y < 45; y += 2)
            for (int32_t x = 0; x < 67; x += 3) src.SetPixel(x, y, 0x00FF00);
    }
    auto randomPlane = [&](CSurface& s) {
        s.SetAlphaEnable(true);
        const SIZE size = s.GetSize();
        for (int32_t y = 0; y < size.cy; ++y)
            for (int32_t x = 0; x < size.cx; ++x) s.SetAlpha(x, y, RandomAlpha(r));
    };
    if (srcMode == kTransAlpha) randomPlane(src);
    if (dstAlpha) randomPlane(dst);
    const RECT srcRect{3, 2, 64, 44};
    // For modes 0 and 1 with a nonzero parameter the 95 x 66 destination is larger than the 61 x
    // 42 source rectangle, so the blend is scaled and also runs past the 83-pixel surface into the
    // clip.
    const RECT dstRect = mode <= 1 && param ? RECT{-5, 4, 90, 70} : RECT{10, 7, 71, 49};
    dst.BlendBlt(mode, &src, dstRect, srcRect, RECT{2, 1, 80, 60}, opacity, param);
    CSurfaceLock lock(&dst);
    // Covers all 61 rows of the destination, and its alpha plane as well when there is one.
    uLong crc = crc32(0, dst.GetBits(), uInt(dst.GetPitch() * 61));
    if (dstAlpha) crc = crc32(crc, dst.GetAlphaBits(), uInt(dst.GetAlphaPitch() * 61));
    return uint32_t(crc);
}

TEST(BlendSimd, EveryModeGivesTheSameImageAtEveryLevel) {
    platform::VirtualClock clock;  // modes 9, 12 and 13 seed from the clock
    // A fixed clock makes the clock-seeded modes draw the same thing at every level.
    platform::SetClock(&clock);
    const CpuLevel before = GetCpuLevel();
    struct ModeParam {
        int mode, param;
    };
    const ModeParam modes[] = {{0, 0},   {0, 1},   {1, 1},   {2, 300}, {3, 700},
                               {4, 600}, {5, 400}, {6, 800}, {7, 500}, {8, 500},
                               {9, 600}, {10, 3},  {11, 5},  {12, 7},  {13, 7}};
    const int depths[] = {15, 16, 24, 32};
    const int opacities[] = {256, 180, 6};
    // One seed per case: depth, source mode, destination alpha, mode and opacity.
    constexpr uint32_t kFirst = 1001, kCases = 4 * 3 * 2 * std::size(modes) * 3;
    test_seed::ForEachSeed(kFirst, kCases, [&](uint32_t seed) {
        // c is read as a mixed-radix number, lowest digit first: for c 100, opacity index 1 (180),
        // mode index 3 ({3, 700}), no destination alpha, source mode 1 and depth 15.
        uint32_t c = test_seed::CaseOf(seed, kFirst, kCases);
        const int opacity = opacities[c % 3];
        const ModeParam m = modes[(c /= 3) % std::size(modes)];
        const bool dstAlpha = (c /= std::size(modes)) % 2 != 0;
        const int srcMode = int((c /= 2) % 3);
        const int bpp = depths[(c / 3) % 4];
        // Modes 0 and 1 with parameter 1 draw onto a larger (scaled) destination.
        SetCpuLevel(CpuLevel::Scalar);
        // The scalar run gives the expected CRC that each SIMD level must reproduce.
        const uint32_t expect = DrawAndCrc(seed, bpp, srcMode, dstAlpha, m.mode, opacity, m.param);
        for (CpuLevel level : SimdLevels()) {
            SetCpuLevel(level);
            ASSERT_EQ(DrawAndCrc(seed, bpp, srcMode, dstAlpha, m.mode, opacity, m.param), expect)
                << "bpp " << bpp << " source mode " << srcMode << " mode " << m.mode << " opacity "
                << opacity << " level " << CpuLevelName(level);
        }
    });
    // Puts back the CPU level and removes the test clock so later tests see neither.
    SetCpuLevel(before);
    platform::SetClock(nullptr);
}

}  // namespace
