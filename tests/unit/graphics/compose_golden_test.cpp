// A composed test scene presented through the headless host at 32 and at 16 bits per pixel,
// compared with the frames checked by eye (CRC of the window's pixels). With
// KORVANE_SCREENSHOT_DIR set, the frames are also written there as PNG files.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "../app/host_fixture.h"
#include "../app/inline_app.h"
#include "compose_scene.h"
#include "graphics/presenter.h"

namespace {

struct GoldenCase {
    int depth;
    uint32_t crc;
};

class ComposeGoldenTest : public HostFixture, public ::testing::WithParamInterface<GoldenCase> {};

TEST_P(ComposeGoldenTest, FrameMatchesTheGolden) {
    const GoldenCase golden = GetParam();
    m_Host.SetDesktopBitsPerPixel(golden.depth);
    InlineApp<> app;
    ASSERT_TRUE(app.OpenWindow());
    {
        CPresenter presenter;
        ComposeScene scene;
        EXPECT_EQ(presenter.GetBackBuffer().GetBpp(), golden.depth);
        scene.List().DrawDirty(&presenter.GetBackBuffer());
        ASSERT_EQ(presenter.Update(), 1);
        if (const char* dir = std::getenv("KORVANE_SCREENSHOT_DIR")) {
            m_Host.SaveScreenshot(std::string(dir) + "/compose_" + std::to_string(golden.depth) +
                                  ".png");
        }
        EXPECT_EQ(m_Host.GetFrameCrc(), golden.crc) << std::hex << m_Host.GetFrameCrc();

        // Hiding the middle character and moving the rotated picture, then undoing both,
        // gives the same frame again through the dirty rectangles alone.
        auto frame = [&] {
            scene.List().DrawDirty(&presenter.GetBackBuffer());
            EXPECT_EQ(presenter.Update(), 1);
            return m_Host.GetFrameCrc();
        };
        scene.List().SetHidden(&scene.Character(1), true);
        scene.Rotated().SetPos(10, 10);
        EXPECT_NE(frame(), golden.crc);
        scene.List().SetHidden(&scene.Character(1), false);
        scene.Rotated().SetPos(330, 40);
        EXPECT_EQ(frame(), golden.crc);
    }
    app.CloseWindow();
}

INSTANTIATE_TEST_SUITE_P(Depths, ComposeGoldenTest,
                         ::testing::Values(GoldenCase{32, 0x64d06d53}, GoldenCase{16, 0x2acc5066}),
                         [](const auto& info) { return std::to_string(info.param.depth) + "bpp"; });

}  // namespace
