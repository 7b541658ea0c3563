/*
 * Checks the easing functions and the keyed curve as pure functions from time to value. One test
 * sweeps the eases for their shared end points, one compares chosen eases with known values, and
 * one covers EaseCurve.
 */
#include <gtest/gtest.h>

#include "engine/tween/Ease.h"

namespace Korvane::Engine {
namespace {

TEST(EaseTest, EveryEaseStartsAtZeroAndEndsAtOne) {
    // The loop goes by enum value up to OutBounce, so an ease declared after that one would not be
    // covered.
    for (int e = 0; e <= static_cast<int>(Ease::OutBounce); ++e) {
        EXPECT_FLOAT_EQ(Evaluate(static_cast<Ease>(e), 0), 0) << e;
        EXPECT_FLOAT_EQ(Evaluate(static_cast<Ease>(e), 1), 1) << e;
        // Times outside 0 to 1 give the end values.
        EXPECT_FLOAT_EQ(Evaluate(static_cast<Ease>(e), -0.5f), 0) << e;
        EXPECT_FLOAT_EQ(Evaluate(static_cast<Ease>(e), 2), 1) << e;
    }
}

TEST(EaseTest, ReferencePoints) {
    struct Case {
        Ease ease;
        float t, value;
    };
    // For example, InOutQuad at 0.25 is 2 * 0.25 * 0.25 = 0.125, and OutBack at 0.5 mirrors
    // InBack: 1 + 0.0876975.
    const Case cases[] = {
        {Ease::Linear, 0.3f, 0.3f},         {Ease::InQuad, 0.5f, 0.25f},   {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InOutQuad, 0.25f, 0.125f},   {Ease::InOutQuad, 0.5f, 0.5f}, {Ease::InBack, 0.5f, -0.0876975f},
        {Ease::OutBack, 0.5f, 1.0876975f},  {Ease::InOutBack, 0.5f, 0.5f}, {Ease::InOutElastic, 0.5f, 0.5f},
        {Ease::OutBounce, 0.5f, 0.765625f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(Evaluate(c.ease, c.t), c.value, 1e-4f) << static_cast<int>(c.ease);
    EXPECT_GT(Evaluate(Ease::InOutBack, 0.9f), 1.0f) << "back overshoots";
}

TEST(EaseTest, CurvePassesThroughItsKeysAndClamps) {
    EaseCurve curve({{0, 0}, {0.5f, 1}, {1, 0}});
    EXPECT_FLOAT_EQ(curve.Evaluate(0.5f), 1);
    EXPECT_FLOAT_EQ(curve.Evaluate(-1), 0);
    EXPECT_FLOAT_EQ(curve.Evaluate(2), 0);
    EXPECT_GT(curve.Evaluate(0.25f), 0.3f);
    // Close to the peak key the curve may not rise above the key's value of 1.
    EXPECT_LE(curve.Evaluate(0.45f), 1.0f) << "no overshoot at a peak key";
}

}  // namespace
}  // namespace Korvane::Engine
