/*
 * Checks the surface layer: packing colours into 15- and 16-bit pixels, the format index CSurface
 * reports for each depth and flag combination, row pitches, fills clamped to the surface, the
 * optional alpha plane, Restore, the registry that restores and releases surfaces by owner window,
 * 24-bit BMP encoding, DIB locking and the dirty list a CDirtySurface keeps. Each test builds its
 * own surfaces.
 */
#include <gtest/gtest.h>

#include <vector>

#include "graphics/bmp_writer.h"
#include "graphics/dib_surface.h"
#include "graphics/dirty_surface.h"
#include "graphics/memory_surface.h"
#include "graphics/pixel_format.h"
#include "graphics/surface_registry.h"

namespace {

// Packing keeps the top 5 bits of each channel (6 for green at 565), and unpacking shifts them
// back without filling the low bits, so white returns as 0xF8F8F8 or 0xF8FCF8.
TEST(PixelFormat, PackAndUnpackAtEveryDepth) {
    struct Case {
        COLORVALUE in;
        uint16_t p555, p565;
        COLORVALUE back555, back565;
    };
    const Case cases[] = {
        {0xFFFFFF, 0x7FFF, 0xFFFF, 0xF8F8F8, 0xF8FCF8},
        {0x000000, 0x0000, 0x0000, 0x000000, 0x000000},
        {0xFF0000, 0x7C00, 0xF800, 0xF80000, 0xF80000},
        {0x00FF00, 0x03E0, 0x07E0, 0x00F800, 0x00FC00},
        {0x0000FF, 0x001F, 0x001F, 0x0000F8, 0x0000F8},
        {0x07070F, 0x0001, 0x0021, 0x000008, 0x000408},  // low bits truncated
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(PackRGB555(c.in), c.p555);
        EXPECT_EQ(PackRGB565(c.in), c.p565);
        EXPECT_EQ(UnpackRGB555(c.p555), c.back555);
        EXPECT_EQ(UnpackRGB565(c.p565), c.back565);
    }
    // Every pixel read back through a surface at every depth matches the pack rules.
    for (int bpp : {15, 16, 24, 32}) {
        CMemorySurface s;
        ASSERT_TRUE(s.Create(3, 1, bpp));
        s.SetPixel(0, 0, 0x123456);
        // At 24 and 32 bits the colour is kept exactly; x = 3 on a 3-wide surface and x = -1 are
        // outside and read 0.
        const COLORVALUE expect = bpp == 15   ? UnpackRGB555(PackRGB555(0x123456))
                                  : bpp == 16 ? UnpackRGB565(PackRGB565(0x123456))
                                              : 0x123456;
        EXPECT_EQ(s.GetPixel(0, 0), expect) << bpp;
        EXPECT_EQ(s.GetPixel(3, 0), 0u);
        EXPECT_EQ(s.GetPixel(-1, 0), 0u);
    }
    // Turning a COLORREF into a COLORVALUE swaps the red and blue bytes.
    EXPECT_EQ(ColorRefToValue(0x0000FF), 0xFF0000u);
}

TEST(Surface, FormatIndexPitchAndDepth) {
    struct Case {
        int bpp;
        bool dib, key, alpha;
        int format;
    };
    // The expected format index for each depth, DIB, colour-key and alpha combination.
    const Case cases[] = {
        {15, false, false, false, 0}, {32, false, true, false, 13}, {32, true, false, true, 30},
        {16, false, false, false, 4}, {24, true, true, false, 25},  {32, false, true, true, 14},
    };
    for (const Case& c : cases) {
        CSurface s;
        ASSERT_TRUE(s.Create(5, 2, c.bpp, c.dib));
        s.SetColorKeyEnable(c.key);
        s.SetAlphaEnable(c.alpha);
        EXPECT_EQ(s.GetFormat(), c.format) << c.bpp << c.dib << c.key << c.alpha;
        EXPECT_EQ(s.GetBpp(), c.bpp);
    }
    // A surface never created has format -1 and cannot be locked.
    CSurface none;
    EXPECT_EQ(none.GetFormat(), -1);
    EXPECT_FALSE(none.Lock());

    // Pitches: width 1 at 24 and 16 bpp is 4; the alpha pitch of width 5 is 8.
    CMemorySurface s;
    // Rows are rounded up to 4 bytes: 1 pixel at 24 bits is 3 bytes, giving 4; at 16 bits 2 bytes
    // gives 4; 5 pixels at 15 bits is 10 bytes, giving 12; the one-byte-per-pixel alpha plane of
    // width 5 gives 8.
    ASSERT_TRUE(s.Create(1, 1, 24));
    EXPECT_EQ(s.GetPitch(), 4);
    ASSERT_TRUE(s.Create(1, 1, 16));
    EXPECT_EQ(s.GetPitch(), 4);
    ASSERT_TRUE(s.Create(5, 1, 15));
    EXPECT_EQ(s.GetPitch(), 12);
    s.SetAlphaEnable(true);
    EXPECT_EQ(s.GetAlphaPitch(), 8);

    // Alpha enabled without a plane counts as no alpha: back to colour key.
    CMemorySurface k;
    ASSERT_TRUE(k.Create(2, 2, 32));
    k.SetColorKeyEnable(true);
    // 13 is the same index the table gives a 32-bit, keyed, non-DIB surface.
    EXPECT_EQ(k.GetFormat(), 13);

    // Bad sizes and depths fail cleanly.
    EXPECT_FALSE(k.Create(0, 5, 32));
    EXPECT_FALSE(k.Create(5, 5, 8));
    EXPECT_FALSE(k.Create(100000, 100000, 32));
    // After a failed Create the surface is left uncreated, format -1, so the earlier 2 x 2 picture
    // is gone.
    EXPECT_EQ(k.GetFormat(), -1);
}

TEST(Surface, ColorKeyIsStoredAsColourValue) {
    CMemorySurface s;
    ASSERT_TRUE(s.Create(1, 1, 32));
    // SetColorKey takes a COLORREF and stores it as a COLORVALUE.
    EXPECT_EQ(s.GetColorKey(), 0x00FF00u);  // pure green by default
    s.SetColorKey(0x0000FF);                // red as a COLORREF
    EXPECT_EQ(s.GetColorKey(), 0x00FF0000u);
}

TEST(Surface, FillClampsToTheSurface) {
    for (int bpp : {15, 16, 24, 32}) {
        CMemorySurface s;
        ASSERT_TRUE(s.Create(13, 4, bpp));
        s.Fill(MakeColorRef(255, 255, 255));
        // The first fill clamps to x 0..11 and y 1..4; the second has an empty width and writes
        // nothing.
        s.Fill(MakeColorRef(255, 0, 0), -5, 1, 11, 100);  // partly outside
        s.Fill(MakeColorRef(0, 0, 255), 6, 0, 6, 4);      // right <= left: nothing
        // The 15- and 16-bit surfaces lose red's low bits; white is read back from an untouched
        // corner for the same reason.
        const COLORVALUE red = bpp == 15 || bpp == 16 ? 0xF80000 : 0xFF0000;
        const COLORVALUE white = s.GetPixel(12, 3);
        for (int y = 0; y < 4; ++y) {
            for (int x = 0; x < 13; ++x) {
                EXPECT_EQ(s.GetPixel(x, y), (y >= 1 && x < 11) ? red : white)
                    << bpp << " " << x << "," << y;
            }
        }
    }
}

TEST(Surface, FillAlphaAndCopyAlpha) {
    CMemorySurface src, dst;
    ASSERT_TRUE(src.Create(4, 4, 32));
    ASSERT_TRUE(dst.Create(6, 6, 32));
    // The value written at (x, y) is 10 * y + x, so each copied pixel shows where it came from.
    src.FillAlpha(0);  // allocates the plane
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) src.SetAlpha(x, y, uint8_t(10 * y + x));
    EXPECT_FALSE(dst.HasAlpha());
    // Negative destination origin moves the source origin; right/bottom beyond the surface cut.
    dst.CopyAlpha(&src, -1, 4, 3, 8, 0, 0, 4, 4);
    ASSERT_TRUE(dst.HasAlpha());
    // The destination starts at x = -1, so x 0 takes source column 1 (value 1) and (2, 5) takes
    // source (3, 1), 13; bottom 8 is cut to 6, so only source rows 0 and 1 arrive.
    EXPECT_EQ(dst.GetAlpha(0, 4), 1);
    EXPECT_EQ(dst.GetAlpha(2, 5), 13);
    EXPECT_EQ(dst.GetAlpha(3, 4), 0);  // source width 4 - 1 = 3 columns copied
    // Right and bottom are exclusive: x 1..2 of row 1 get 200 and (3, 1) is left at 0.
    dst.FillAlpha(200, 1, 1, 3, 2);
    EXPECT_EQ(dst.GetAlpha(1, 1), 200);
    EXPECT_EQ(dst.GetAlpha(3, 1), 0);
    // A source outside the plane copies nothing and never reads outside it.
    dst.CopyAlpha(&src, 0, 0, 6, 6, 10, 10, 20, 20);
    EXPECT_EQ(dst.GetAlpha(0, 0), 0);
}

TEST(Surface, RestoreKeepsSizeKeyFlagsAndMakesAlphaOpaque) {
    CMemorySurface s;
    ASSERT_TRUE(s.Create(7, 3, 32));
    s.SetColorKey(0x0000FF);
    s.SetColorKeyEnable(true);
    s.SetAlphaEnable(true);
    s.FillAlpha(9);
    // Restore keeps size, key and flags, and resets the alpha plane to 255; 14 is the table's
    // index for a 32-bit keyed surface with alpha.
    ASSERT_TRUE(s.Restore());
    EXPECT_EQ(s.GetSize(), (SIZE{7, 3}));
    EXPECT_EQ(s.GetColorKey(), 0xFF0000u);
    EXPECT_TRUE(s.IsColorKeyEnable());
    EXPECT_TRUE(s.IsAlphaEnable());
    EXPECT_EQ(s.GetAlpha(6, 2), 255);
    EXPECT_EQ(s.GetFormat(), 14);
    CMemorySurface blank;
    EXPECT_FALSE(blank.Restore());
}

// Create registers a surface unless auto-restore is off; RestoreAll and ReleaseAll act only on
// surfaces with the given owner, and a release takes the surface out of the registry, whether by
// ReleaseAll or by Release.
TEST(Surface, RegistryRestoresAndReleasesByOwner) {
    auto* owner = reinterpret_cast<WindowHandle>(uintptr_t(0x1234));
    CSurface a, b, c;
    a.SetOwner(owner);
    b.SetOwner(owner);
    c.SetAutoRestore(false);
    ASSERT_TRUE(a.Create(2, 2, 32));
    ASSERT_TRUE(b.Create(2, 2, 16));
    ASSERT_TRUE(c.Create(2, 2, 16));
    CSurfaceRegistry& registry = CSurfaceRegistry::Get();
    EXPECT_TRUE(registry.Contains(a.GetImpl()));
    EXPECT_FALSE(registry.Contains(c.GetImpl()));
    registry.RestoreAll(owner);
    EXPECT_TRUE(a.IsCreated());
    EXPECT_TRUE(registry.Contains(b.GetImpl()));
    registry.ReleaseAll(owner);
    EXPECT_FALSE(a.IsCreated());
    EXPECT_FALSE(b.IsCreated());
    EXPECT_TRUE(c.IsCreated());
    EXPECT_FALSE(registry.Contains(a.GetImpl()));
    c.Release();
    ASSERT_TRUE(a.Create(2, 2, 32));
    const ISurface* impl = a.GetImpl();
    a.Release();
    EXPECT_FALSE(registry.Contains(impl));
}

TEST(Surface, SaveBmpWritesBottomUp24BitRows) {
    CMemorySurface s;
    ASSERT_TRUE(s.Create(3, 2, 15));
    s.Fill(MakeColorRef(255, 255, 255));
    s.SetPixel(0, 0, 0x0000FF);  // top-left blue
    std::vector<uint8_t> bmp;
    ASSERT_TRUE(EncodeBMP24(&s, bmp));
    // A 3-pixel row is 9 bytes padded to 12, two rows after the 54-byte header.
    ASSERT_EQ(bmp.size(), 54u + 2 * 12);
    EXPECT_EQ(bmp[0], 'B');
    EXPECT_EQ(bmp[28], 24);
    // Rows are stored bottom-up and each pixel is blue, green, red, so the top-left blue pixel's
    // first byte is 0xF8, blue cut to 5 bits.
    const uint8_t* top = bmp.data() + 54 + 12;  // the second stored row is the top row
    EXPECT_EQ(top[0], 0xF8);
    EXPECT_EQ(top[1], 0);
    EXPECT_EQ(top[2], 0);
    // Every colour byte has zero low bits because the source held only 5 bits per channel; bytes
    // 9..11 of each row are padding.
    for (size_t i = 54; i < bmp.size(); ++i) {
        const size_t inRow = (i - 54) % 12;
        if (inRow >= 9) {
            EXPECT_EQ(bmp[i], 0) << "padding at " << i;
        } else {
            EXPECT_EQ(bmp[i] & 7, 0) << "low bits at " << i;
        }
    }
}

TEST(Surface, DibSurfaceLocksAndDirtySurfaceRecords) {
    CDIBSurface dib;
    ASSERT_TRUE(dib.Create(4, 4, 32));
    EXPECT_TRUE(dib.Lock());
    EXPECT_TRUE(dib.IsLocked());
    dib.Unlock();
    EXPECT_FALSE(dib.IsLocked());

    CDirtySurface back;
    ASSERT_TRUE(back.Create(100, 80, 32));
    back.GetDirtyList().Clear();  // installs the bounds
    back.Fill(0, 10, 10, 20, 20);
    ASSERT_EQ(back.GetDirtyList().GetCount(), 1);
    EXPECT_EQ(back.GetDirtyList().GetRect(0), (RECT{10, 10, 20, 20}));
    CSurface sprite;
    ASSERT_TRUE(sprite.Create(10, 10, 32));
    // The 10 x 10 copy at (95, 75) is clipped to the 100 x 80 rectangle, so only 95..100 x 75..80
    // is recorded.
    EXPECT_TRUE(back.Blt(&sprite, 95, 75, RECT{0, 0, 10, 10}, RECT{0, 0, 100, 80}));
    ASSERT_EQ(back.GetDirtyList().GetCount(), 2);
    EXPECT_EQ(back.GetDirtyList().GetRect(1), (RECT{95, 75, 100, 80}));
    back.FillAlpha(255);
    // A fill of the whole alpha plane marks the whole surface.
    EXPECT_TRUE(back.GetDirtyList().IsFull());

    // Single pixels count too; a picture made anew at another size moves the bounds.
    back.GetDirtyList().Clear();
    back.SetPixel(3, 4, 0xFFFFFF);
    ASSERT_EQ(back.GetDirtyList().GetCount(), 1);
    EXPECT_EQ(back.GetDirtyList().GetRect(0), (RECT{3, 4, 4, 5}));
    // The bounds follow the size of the latest Create: a fill from -10 to 500 is clamped to 0..30
    // x 0..20, the whole surface.
    ASSERT_TRUE(back.Create(30, 20, 32));
    ASSERT_TRUE(back.Create(100, 80, 32));
    ASSERT_TRUE(back.Create(30, 20, 32));
    back.GetDirtyList().Clear();
    back.Fill(0, -10, -10, 500, 500);
    EXPECT_EQ(back.GetDirtyList().GetRect(0), (RECT{0, 0, 30, 20}));
    EXPECT_TRUE(back.GetDirtyList().IsFull());
}

}  // namespace
