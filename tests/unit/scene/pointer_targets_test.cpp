/*
 * Tests how a pointer target is chosen. FindTargetToward takes the pointer position, a one-pixel
 * step giving the direction and a list of rectangles, and returns the index of the rectangle to
 * move to, or -1 if there is none. CPointerTargets keeps a list of rectangles and returns the
 * middle of the one it chooses.
 */
#include "scene/pointer_targets.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The pointer stands at (100, 100) in every case.
constexpr POINT kFrom{100, 100};

struct SStep {
    int32_t dx, dy;
};
// One step along an axis gives the direction to search.
constexpr SStep kLeft{-1, 0}, kRight{1, 0}, kUp{0, -1}, kDown{0, 1};

struct SCase {
    SStep step;
    std::vector<RECT> rects;
    // The index expected, or -1 when no rectangle qualifies.
    int expected;
    const char* name;
};

// The cases show the rules. Only rectangles wholly past the pointer in the step's direction count:
// going right, a left edge at 100 is not past x 100 but 101 is, and going left a right edge of 100
// is past. A rectangle containing the pointer is skipped, and so is an empty one. A near diagonal
// beats a far rectangle in line, and a tie goes to the one in line, then to the one listed first.
const SCase kCases[] = {
    {kRight, {{150, 90, 170, 110}, {130, 200, 150, 220}}, 0, "right: the one in line"},
    {kRight, {{300, 90, 320, 110}, {140, 120, 160, 140}}, 1, "right: a near diagonal wins"},
    {kRight, {{140, 200, 160, 220}, {300, 95, 320, 105}}, 1, "right: a far diagonal loses"},
    {kRight, {{20, 90, 40, 110}, {90, 150, 130, 170}}, -1, "right: none that way"},
    {kRight, {{90, 90, 110, 110}, {200, 95, 220, 105}}, 1, "right: the one under it skipped"},
    {kRight, {{100, 120, 120, 130}}, -1, "right: a left edge on the pointer's column"},
    {kRight, {{101, 120, 120, 130}}, 0, "right: a left edge one pixel past it"},
    {kRight, {{150, 50, 170, 60}, {150, 141, 170, 151}}, 0, "right: a tie goes to the first"},
    {kRight, {{110, 120, 130, 130}, {150, 95, 170, 105}}, 1, "right: a tie, the one in line"},
    {kRight, {{150, 100, 150, 120}}, -1, "right: an empty rectangle"},
    {kLeft, {{20, 90, 40, 110}, {60, 90, 80, 110}, {150, 90, 170, 110}}, 1, "left: the nearest"},
    {kLeft, {{80, 90, 100, 110}}, 0, "left: the right edge is exclusive"},
    {kLeft, {{80, 120, 101, 130}}, -1, "left: one reaching the pointer's column"},
    {kUp, {{90, 150, 110, 170}, {90, 20, 110, 40}}, 1, "up: above, not below"},
    {kUp, {{90, 150, 110, 170}}, -1, "up: none above"},
    {kDown, {{90, 300, 110, 320}, {90, 150, 110, 170}}, 1, "down: the nearer of a column"},
    {kDown, {{90, 400, 110, 420}, {130, 140, 150, 160}}, 1, "down: a near diagonal wins"},
    {kDown, {{0, 200, 800, 240}, {200, 150, 220, 170}}, 0, "down: a wide one in line"},
};

TEST(FindTargetTowardTest, ChoosesTheNearestRectangleThatWay) {
    for (const SCase& c : kCases)
        EXPECT_EQ(FindTargetToward(kFrom, c.step.dx, c.step.dy, c.rects), c.expected) << c.name;
}

TEST(PointerTargetsTest, ListsEachRectangleOnceAndAimsAtItsMiddle) {
    CPointerTargets targets;
    EXPECT_FALSE(targets.HasTargets());
    POINT target{-1, -1};
    EXPECT_FALSE(targets.FindTarget(kFrom, 1, 0, target));
    targets.Add(RECT{200, 90, 241, 111});
    // The duplicate and the zero-width rectangle are not stored.
    targets.Add(RECT{200, 90, 241, 111});
    targets.Add(RECT{300, 90, 300, 111});
    EXPECT_EQ(targets.GetRects(), (std::vector<RECT>{{200, 90, 241, 111}}));
    EXPECT_TRUE(targets.HasTargets());
    ASSERT_TRUE(targets.FindTarget(kFrom, 1, 0, target));
    // The middle of (200, 90) to (241, 111) is x 200 + 41 / 2 = 220 and y 90 + 21 / 2 = 100,
    // rounding down.
    EXPECT_EQ(target, (POINT{220, 100}));
    // The only rectangle lies to the right, so there is no target to the left.
    EXPECT_FALSE(targets.FindTarget(kFrom, -1, 0, target));
    targets.Clear();
    EXPECT_FALSE(targets.HasTargets());
}

}  // namespace
