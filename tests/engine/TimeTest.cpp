/*
 * Steps the engine on a virtual clock, so seconds of game time need no real waiting, and checks
 * the times it reports. The fixture's runner_ advances the clock frame by frame, and
 * engine_.Time() turns each advance into scaled, unscaled and real time. The last test uses the
 * clock alone, without an engine.
 */
#include <gtest/gtest.h>

#include "engine/core/Clock.h"
#include "tests/engine/EngineTestSupport.h"

namespace Korvane::Engine::Testing {
namespace {

TEST_F(EngineTest, TwelveSecondsOfGameTimePassInstantlyOnTheVirtualClock) {
    runner_.RunFor(12.0);
    EXPECT_EQ(engine_.Time().FrameCount(), 720);
    EXPECT_NEAR(engine_.Time().Time(), 12.0, 1e-4);
    EXPECT_NEAR(engine_.Time().RealtimeSinceStartup(), 12.0, 1e-9);
    EXPECT_FLOAT_EQ(engine_.Time().DeltaTime(), 1.0f / 60.0f);
}

TEST_F(EngineTest, TheTimeScaleSlowsGameTimeOnly) {
    engine_.Time().SetTimeScale(0.25f);
    runner_.RunFor(4.0);
    EXPECT_NEAR(engine_.Time().Time(), 1.0, 1e-4);
    EXPECT_NEAR(engine_.Time().UnscaledTime(), 4.0, 1e-4);
    EXPECT_FLOAT_EQ(engine_.Time().DeltaTime(), 0.25f / 60.0f);
    EXPECT_FLOAT_EQ(engine_.Time().UnscaledDeltaTime(), 1.0f / 60.0f);
}

TEST_F(EngineTest, AStallIsClampedToTheMaximumDelta) {
    // Advance adds 10 s before the one frame of 1/60 s, so that frame sees the whole jump. Its
    // delta is cut to 1/3 s, while real time keeps all of it.
    runner_.Clock().Advance(10.0);
    runner_.Step();
    EXPECT_FLOAT_EQ(engine_.Time().UnscaledDeltaTime(), 1.0f / 3.0f);
    EXPECT_NEAR(engine_.Time().RealtimeSinceStartup(), 10.0 + 1.0 / 60.0, 1e-9);
}

TEST_F(EngineTest, RunsAreReproducible) {
    // Two engines stepped alike see exactly the same frame times.
    HeadlessRunner other;
    for (int i = 0; i < 300; ++i) {
        runner_.Step();
        other.Step();
        ASSERT_EQ(engine_.Time().Time(), other.Engine().Time().Time());
    }
}

TEST(VirtualClockWall, WallTimeFollowsTheVirtualClock) {
    VirtualClock clock(1'000'000.0);
    clock.Advance(2.5);
    EXPECT_DOUBLE_EQ(clock.WallMilliseconds(), 1'002'500.0);
    clock.SleepUntil(1.0);  // never backwards
    EXPECT_DOUBLE_EQ(clock.MonotonicSeconds(), 2.5);
}

}  // namespace
}  // namespace Korvane::Engine::Testing
