/*
 * Tests step tweens, which map a step index between 0 and a step count to a value running from a
 * start to an end along a linear, quadratic, logarithmic, sine or counting curve. Walk collects
 * the value at every step from the start to the end through Next. A negative step count mirrors
 * the curved tweens, only its size counts for the linear tween, and the counter keeps its sign.
 * Steps clamp to the range and the ends are exact.
 */
#include "graphics/tween.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Walk records the start value and then the value after each Next until IsAtEnd.
std::vector<int32_t> Walk(CStepTween& tween) {
    std::vector<int32_t> values{tween.GetValue()};
    while (!tween.IsAtEnd()) {
        tween.Next();
        values.push_back(tween.GetValue());
    }
    return values;
}

TEST(Tween, LinearTruncatesEachStep) {
    CLinearTween tween;
    tween.Start(0, 255, 10);
    // Each value is 255 * k / 10 truncated, so 25.5 becomes 25 and 51 stays 51.
    EXPECT_EQ(Walk(tween),
              (std::vector<int32_t>{0, 25, 51, 76, 102, 127, 153, 178, 204, 229, 255}));

    // A negative count is its size; truncation is toward zero on a falling range too.
    tween.Start(0, -100, -3);
    EXPECT_EQ(tween.GetSteps(), 3);
    EXPECT_EQ(Walk(tween), (std::vector<int32_t>{0, -33, -66, -100}));

    tween.Start(0, 100, -4);
    EXPECT_EQ(Walk(tween), (std::vector<int32_t>{0, 25, 50, 75, 100}));

    tween.Start(10, 20, 0);  // no steps: one step from start to end
    EXPECT_EQ(Walk(tween), (std::vector<int32_t>{10, 20}));

    // A 4-step tween from -2000000000 to 2000000000 at step 1 gives -2000000000 + 1000000000 =
    // -1000000000, so the 4000000000 difference is handled.
    tween.Start(-2000000000, 2000000000, 4);  // the difference does not fit 32 bits
    tween.SetStep(1);
    EXPECT_EQ(tween.GetValue(), -1000000000);
}

TEST(Tween, CurvesFollowTheirFormulas) {
    struct Case {
        const char* name;
        CStepTween* tween;
        int32_t from, to, steps, step, value;
    };
    CQuadTween quad;
    CLogTween log;
    CSineTween sine;
    // Mirrored curves are the plain curve turned end for end: quad at 5 of -10 gives 100 - 25 =
    // 75, and transition out gives 800 - 200 = 600.
    const Case cases[] = {
        {"quad", &quad, 0, 100, 10, 5, 25},
        {"quad mirrored", &quad, 0, 100, -10, 5, 75},
        {"quad falling", &quad, 100, 0, 10, 3, 91},          // 9 x -1 + 100
        {"quad transition", &quad, 0, 800, 1024, 512, 200},  // 800 x 512^2 / 1024^2
        {"quad transition out", &quad, 0, 800, -1024, 512, 600},
        {"log", &log, 0, 100, 10, 1, 28},             // ln 2 / ln 11 x 100 = 28.9
        {"log mirrored", &log, 0, 100, -10, 9, 71},   // 100 - ln 2 / ln 11 x 100 = 71.1
        {"sine", &sine, 0, 100, 2, 1, 70},            // sin 45 degrees x 100 = 70.7
        {"sine mirrored", &sine, 0, 100, -3, 1, 13},  // 100 - sin 60 degrees x 100 = 13.4
        {"sine falling", &sine, 100, 0, 2, 1, 29},    // 100 - 70.7, truncated as a whole
    };
    for (const Case& c : cases) {
        c.tween->Start(c.from, c.to, c.steps);
        c.tween->SetStep(c.step);
        EXPECT_EQ(c.tween->GetValue(), c.value) << c.name;
    }
}

TEST(Tween, EndsAreExactAndStepsClamp) {
    CQuadTween quad;
    CLogTween log;
    CSineTween sine;
    CLinearTween linear;
    for (CStepTween* tween : std::vector<CStepTween*>{&quad, &log, &sine, &linear}) {
        for (int32_t steps : {10, -10, 0}) {
            tween->Start(7, 93, steps);
            EXPECT_TRUE(tween->IsAtStart());
            EXPECT_EQ(tween->GetValue(), 7);
            tween->Prev();  // nothing before the start
            EXPECT_EQ(tween->GetStep(), 0);
            tween->SetStep(99);
            // SetStep clamps to the step count, which becomes 1 when the count is 0.
            EXPECT_EQ(tween->GetStep(), steps == 0 ? 1 : 10);
            EXPECT_TRUE(tween->IsAtEnd());
            EXPECT_EQ(tween->GetValue(), 93);
            tween->Next();  // nothing after the end
            EXPECT_EQ(tween->GetValue(), 93);
            tween->SetStep(-3);
            // A negative step is taken by its size, 3, and then clamped, which gives 1 when the
            // count is 0.
            EXPECT_EQ(tween->GetStep(), steps == 0 ? 1 : 3);
            EXPECT_EQ(tween->GetFrom(), 7);
            EXPECT_EQ(tween->GetTo(), 93);
        }
    }
}

TEST(Tween, CounterCountsSteps) {
    CCounterTween counter;
    counter.Start(100, 200, 4);
    // The middle values are the step index itself, while the two ends give the start and end
    // values.
    EXPECT_EQ(Walk(counter), (std::vector<int32_t>{100, 1, 2, 3, 200}));
    counter.Start(0, 5, -3);
    // Unlike the linear tween, the counter keeps the negative count as given, and a count of 0
    // becomes 1.
    EXPECT_EQ(counter.GetSteps(), -3);  // the sign is kept
    EXPECT_EQ(Walk(counter), (std::vector<int32_t>{0, 1, 2, 5}));
    counter.Start(0, 5, 0);
    EXPECT_EQ(counter.GetSteps(), 1);
}

}  // namespace
