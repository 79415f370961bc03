/*
 * Checks CPulsePicture's colour pulse, its redraws and its loading. Each Update moves the shown
 * colour along the sine table. Draw refills the picture's own surface with that colour but keeps
 * the surface's alpha. Load takes the base colour from the picture's centre pixel.
 */
#include "game/menus/pulse_picture.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "graphics/sine_table.h"
#include "unit/menus/menu_fixture.h"

namespace {

using menu_test::MenuTest;

TEST(PulsePictureTest, ColourSwingsAlongTheSineAndClamps) {
    CPulsePicture picture;
    ASSERT_TRUE(picture.Create(8, 4, 0x10F080, 32, false));
    EXPECT_EQ(picture.GetOwnSurface().GetPixel(3, 3) & 0xFFFFFF, 0x10F080u);
    int biggest = 0;
    for (int frame = 1; frame <= 128; ++frame) {
        picture.Update();
        // The table index advances 4 per frame, and the entry is scaled by 38 >> 16, so an entry
        // of 65536 adds 38 to every channel.
        const int d = int((int64_t(SineTableEntry(frame * 4)) * 38) >> 16);
        const auto clamp = [](int v) { return uint32_t(std::clamp(v, 0, 255)); };
        // Each channel is clamped on its own: 0xF0 + 38 = 278 becomes 255, while 0x10 + 38 stays
        // 54.
        const uint32_t expected = clamp(0x10 + d) << 16 | clamp(0xF0 + d) << 8 | clamp(0x80 + d);
        ASSERT_EQ(picture.GetShownColor(), expected) << frame;
        biggest = std::max(biggest, d);
    }
    EXPECT_EQ(biggest, 38);  // the table peaks at exactly 65536
    // After 128 frames (512 / 4) the pulse is back at its start.
    EXPECT_EQ(picture.GetShownColor(), 0x10F080u);
}

TEST(PulsePictureTest, DrawRefillsKeepingTheAlphaAndInvisibleFramesStayClean) {
    CPulsePicture picture;
    ASSERT_TRUE(picture.Create(4, 4, 0x808080, 32, false));
    picture.GetOwnSurface().SetAlphaEnable(true);
    picture.GetOwnSurface().FillAlpha(90);
    CSurface target;
    ASSERT_TRUE(target.Create(4, 4, 32));
    picture.Draw(&target, 0, 0, 4, 4);  // clears the dirty list

    picture.SetAlpha(0);
    picture.Draw(&target, 0, 0, 0, 0);
    picture.Update();  // alpha was 256 at the last update: still marks
    picture.Draw(&target, 0, 0, 0, 0);
    for (int i = 0; i < 10; ++i) picture.Update();
    EXPECT_EQ(picture.GetDirtyCount(), 0);  // 0 now and at the last update: nothing

    picture.SetAlpha(256);
    picture.Update();
    picture.Draw(&target, 0, 0, 4, 4);
    // The refill takes the shown colour but leaves the alpha of 90 that FillAlpha wrote.
    EXPECT_EQ(picture.GetOwnSurface().GetPixel(1, 1) & 0xFFFFFF, picture.GetShownColor());
    EXPECT_EQ(picture.GetOwnSurface().GetAlpha(1, 1), 90);
}

class PulsePictureLoadTest : public MenuTest {};

TEST_F(PulsePictureLoadTest, LoadedPictureTakesItsCentreColour) {
    // In a 5 x 3 picture the centre is (2, 1), the only pixel that is not white.
    WriteFile("obj\\pulse.bmp", menu_test::Bmp(5, 3, [](int32_t x, int32_t y) {
                  return x == 2 && y == 1 ? 0x336699u : 0xFFFFFFu;
              }));
    CPulsePicture picture;
    ASSERT_TRUE(picture.Load("obj\\pulse.bmp", 32));
    EXPECT_EQ(picture.GetBaseColor(), 0x336699u);
    CSurface target;
    ASSERT_TRUE(target.Create(5, 3, 32));
    picture.Update();
    picture.Draw(&target, 0, 0, 5, 3);
    // The whole picture is one flat colour from then on.
    EXPECT_EQ(picture.GetOwnSurface().GetPixel(0, 0), picture.GetOwnSurface().GetPixel(4, 2));
}

}  // namespace
