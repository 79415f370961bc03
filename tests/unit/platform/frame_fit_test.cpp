#include "platform/frame_fit.h"

#include <gtest/gtest.h>

namespace {

using platform::FitFrame;
using platform::FrameFit;
using platform::ScaleMode;

constexpr SIZE kFrame{800, 600};

TEST(FrameFit, TargetsPrescaleAndFilterPerMode) {
    struct Case {
        SIZE output;
        ScaleMode mode;
        RECT target;
        int32_t prescale;
        bool filtered;
    };
    const Case cases[] = {
        {{800, 600}, ScaleMode::Sharp, {0, 0, 800, 600}, 1, false},
        {{1600, 1200}, ScaleMode::Smooth, {0, 0, 1600, 1200}, 2, false},  // exact: no filter
        {{1200, 900}, ScaleMode::Smooth, {0, 0, 1200, 900}, 1, true},
        {{1200, 900}, ScaleMode::Sharp, {0, 0, 1200, 900}, 1, true},
        {{1200, 900}, ScaleMode::Integer, {200, 150, 1000, 750}, 1, false},
        // A wide full screen: pillarboxed; sharp repeats pixels twice, then filters.
        {{1920, 1080}, ScaleMode::Sharp, {240, 0, 1680, 1080}, 1, true},
        {{2560, 1440}, ScaleMode::Sharp, {320, 0, 2240, 1440}, 2, true},
        {{2560, 1440}, ScaleMode::Integer, {480, 120, 2080, 1320}, 2, false},
        // A tall window: letterboxed above and below.
        {{1000, 2000}, ScaleMode::Smooth, {0, 625, 1000, 1375}, 1, true},
        // Smaller than the picture: every mode shrinks it smoothly.
        {{400, 400}, ScaleMode::Integer, {0, 50, 400, 350}, 1, true},
        {{0, 600}, ScaleMode::Sharp, {0, 0, 0, 0}, 1, false},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(testing::Message()
                     << test.output.cx << "x" << test.output.cy << " mode " << int(test.mode));
        const FrameFit fit = FitFrame(kFrame, test.output, test.mode);
        EXPECT_EQ(fit.target, test.target);
        EXPECT_EQ(fit.prescale, test.prescale);
        EXPECT_EQ(fit.filtered, test.filtered);
    }
}

// Every output pixel inside the picture lands on the frame pixel that covers it, and every
// frame pixel's middle maps back onto itself, at 1x, 1.5x, 2x and an odd full screen.
TEST(FrameFit, PointerMapsExactlyOntoFramePixels) {
    for (SIZE output : {SIZE{800, 600}, SIZE{1200, 900}, SIZE{1600, 1200}, SIZE{1366, 768}}) {
        SCOPED_TRACE(testing::Message() << output.cx << "x" << output.cy);
        const FrameFit fit = FitFrame(kFrame, output, ScaleMode::Sharp);
        for (int32_t x = 0; x < kFrame.cx; x += 7) {
            const POINT middle = platform::FrameToOutput(fit, kFrame, POINT{x, x % kFrame.cy});
            EXPECT_EQ(platform::OutputToFrame(fit, kFrame, middle), (POINT{x, x % kFrame.cy}));
        }
        // The picture's edges: first and last output pixels, and one step outside.
        const RECT& t = fit.target;
        EXPECT_EQ(platform::OutputToFrame(fit, kFrame, POINT{t.left, t.top}), (POINT{0, 0}));
        EXPECT_EQ(platform::OutputToFrame(fit, kFrame, POINT{t.right - 1, t.bottom - 1}),
                  (POINT{799, 599}));
        const POINT before = platform::OutputToFrame(fit, kFrame, POINT{t.left - 1, t.top - 1});
        EXPECT_LT(before.x, 0);
        EXPECT_LT(before.y, 0);
        EXPECT_EQ(platform::OutputToFrame(fit, kFrame, POINT{t.right, t.bottom}),
                  (POINT{800, 600}));
    }
}

}  // namespace
