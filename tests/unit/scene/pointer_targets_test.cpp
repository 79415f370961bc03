#include "scene/pointer_targets.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The pointer stands at (100, 100) in every case.
constexpr POINT kFrom{100, 100};

struct SCase {
    const char* name;
    int32_t dx, dy;
    std::vector<RECT> rects;
    int expected;
};

const SCase kCases[] = {
    {"right: the one in line", 1, 0, {{150, 90, 170, 110}, {130, 200, 150, 220}}, 0},
    {"right: a near diagonal beats a far one in line",
     1,
     0,
     {{300, 90, 320, 110}, {140, 120, 160, 140}},
     1},
    {"right: a far diagonal loses to one in line",
     1,
     0,
     {{140, 200, 160, 220}, {300, 95, 320, 105}},
     1},
    {"right: none that way", 1, 0, {{20, 90, 40, 110}, {90, 150, 130, 170}}, -1},
    {"right: one under the pointer is skipped", 1, 0, {{90, 90, 110, 110}, {200, 95, 220, 105}}, 1},
    {"right: a left edge on the pointer's column is not beyond it",
     1,
     0,
     {{100, 120, 120, 130}},
     -1},
    {"right: one pixel past it is", 1, 0, {{101, 120, 120, 130}}, 0},
    {"right: a tie goes to the first", 1, 0, {{150, 50, 170, 60}, {150, 141, 170, 151}}, 0},
    {"right: a tie in score goes to the one more in line",
     1,
     0,
     {{110, 120, 130, 130}, {150, 95, 170, 105}},
     1},
    {"right: empty rectangles never count", 1, 0, {{150, 100, 150, 120}}, -1},
    {"left: the nearest", -1, 0, {{20, 90, 40, 110}, {60, 90, 80, 110}, {150, 90, 170, 110}}, 1},
    {"left: a right edge on the pointer's column is exclusive", -1, 0, {{80, 90, 100, 110}}, 0},
    {"left: one reaching the pointer's column is not", -1, 0, {{80, 120, 101, 130}}, -1},
    {"up: the one above, not the one below", 0, -1, {{90, 150, 110, 170}, {90, 20, 110, 40}}, 1},
    {"up: none above", 0, -1, {{90, 150, 110, 170}}, -1},
    {"down: the nearer of a column", 0, 1, {{90, 300, 110, 320}, {90, 150, 110, 170}}, 1},
    {"down: a near diagonal beats a far one in line",
     0,
     1,
     {{90, 400, 110, 420}, {130, 140, 150, 160}},
     1},
    {"down: a wide one spanning the pointer's column",
     0,
     1,
     {{0, 200, 800, 240}, {200, 150, 220, 170}},
     0},
};

TEST(FindTargetTowardTest, ChoosesTheNearestRectangleThatWay) {
    for (const SCase& c : kCases)
        EXPECT_EQ(FindTargetToward(kFrom, c.dx, c.dy, c.rects), c.expected) << c.name;
}

TEST(PointerTargetsTest, ListsEachRectangleOnceAndAimsAtItsMiddle) {
    CPointerTargets targets;
    EXPECT_FALSE(targets.HasTargets());
    POINT target{-1, -1};
    EXPECT_FALSE(targets.FindTarget(kFrom, 1, 0, target));
    targets.Add(RECT{200, 90, 241, 111});
    targets.Add(RECT{200, 90, 241, 111});
    targets.Add(RECT{300, 90, 300, 111});
    EXPECT_EQ(targets.GetRects(), (std::vector<RECT>{{200, 90, 241, 111}}));
    EXPECT_TRUE(targets.HasTargets());
    ASSERT_TRUE(targets.FindTarget(kFrom, 1, 0, target));
    EXPECT_EQ(target, (POINT{220, 100}));
    EXPECT_FALSE(targets.FindTarget(kFrom, -1, 0, target));
    targets.Clear();
    EXPECT_FALSE(targets.HasTargets());
}

}  // namespace
