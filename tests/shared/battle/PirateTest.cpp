// The battle unit base: route offset, movement and damage.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "shared/battle/Pirate.h"
#include "shared/model/config/GameParam.h"

namespace Korvane::CxShared {
namespace {

// Neighbouring route points are 5 apart, in the direction (0.6, 0.8), which keeps the expected
// positions easy to work out. The other side's route is the same one backwards.
GameParam UnitParam() {
    GameParam param;
    PirateConfig sawman;
    sawman.pirateType = PirateType::Sawman;
    sawman.health = 50;
    sawman.speed = 2;
    sawman.damage = 10;
    param.pirates = std::vector<PirateConfig>{sawman};
    param.pirateRoutePointsOurs = std::vector<Point>{{0, 0}, {3, 4}, {6, 8}, {9, 12}};
    param.pirateRoutePointsTheirs = std::vector<Point>{{9, 12}, {6, 8}, {3, 4}, {0, 0}};
    return param;
}

// Records what the unit reports. The callbacks are plain functions without an object, so the
// records are static and shared by all tests: Clear must run before each check that counts them.
struct Reports {
    static inline std::vector<float> pain, death;
    static inline int moves = 0;
    static void Pain(int, Owner, float h) { pain.push_back(h); }
    static void Death(int, Owner, float h) { death.push_back(h); }
    static void Moved(int, Owner, const Point&) { ++moves; }
    static void Clear() {
        pain.clear();
        death.clear();
        moves = 0;
    }
};

TEST(PirateOffset, DependsOnlyOnTheSpawningTime) {
    const Pirate a(0, Owner::ours, Point(0, 0), PirateType::Sawman, 1, 0);
    // b = fmod(0, 0.56) = 0, c = fmod(0.35, 0.56) = 0.35.
    EXPECT_EQ(a.deviationFromRouteX, 0.28f);
    // With b = 0 and c = 0.35 this comes to about -0.03. The expression narrows 0.35 to float
    // before subtracting, because the comparison is exact.
    EXPECT_EQ(a.deviationFromRouteY, 0.32f - static_cast<float>(0.35));
    EXPECT_EQ(a.position.x, a.deviationFromRouteX);

    // The id, starting point and level differ on purpose; only the spawning time is shared.
    const Pirate sameTime(1, Owner::ours, Point(5, 5), PirateType::Sawman, 3, 1234.5);
    const Pirate sameTimeToo(2, Owner::ours, Point(0, 0), PirateType::Sawman, 1, 1234.5);
    EXPECT_EQ(sameTime.deviationFromRouteX, sameTimeToo.deviationFromRouteX);
    EXPECT_EQ(sameTime.deviationFromRouteY, sameTimeToo.deviationFromRouteY);

    // 560 is a whole number of 0.56 periods, so the offset comes round again. Only rounding in
    // fmod can differ, hence the tolerance.
    const Pirate later(3, Owner::ours, Point(0, 0), PirateType::Sawman, 1, 1234.5 + 560);
    EXPECT_NEAR(later.deviationFromRouteX, sameTime.deviationFromRouteX, 1e-5);

    const Pirate mirrored(4, Owner::theirs, Point(0, 0), PirateType::Sawman, 1, 1234.5);
    EXPECT_EQ(mirrored.deviationFromRouteX, -sameTime.deviationFromRouteX);
    EXPECT_EQ(mirrored.deviationFromRouteY, -sameTime.deviationFromRouteY);
}

class PirateMove : public ::testing::Test {
protected:
    void SetUp() override { Reports::Clear(); }
    // The constructor adds the route offset to the position, so both are set back to zero.
    // Otherwise the unit would not stand on the route points that the tests compare exactly.
    Pirate Unit() {
        Pirate p(0, Owner::ours, Point(0, 0), PirateType::Sawman, 1, 0);
        p.deviationFromRouteX = 0;
        p.deviationFromRouteY = 0;
        p.position = Point(0, 0);
        return p;
    }
    GameParam param = UnitParam();
};

TEST_F(PirateMove, StepsTowardsTheNextPointInSinglePrecision) {
    Pirate p = Unit();
    // One second at speed 2 covers 2 of the 5 units to the next point, so the unit ends near (1.2,
    // 1.6) and its route index stays 0.
    EXPECT_TRUE(p.updateState(1000, param, &Reports::Moved));
    // Direction (0.6, 0.8), speed 2, one second.
    EXPECT_EQ(p.position.x, 2.0f * (1.0f * 0.6f));
    EXPECT_EQ(p.position.y, 2.0f * (1.0f * 0.8f));
    EXPECT_EQ(p.positionInRoute, 0);
    EXPECT_EQ(Reports::moves, 1);
}

TEST_F(PirateMove, AnOvershootingStepStopsExactlyOnThePoint) {
    Pirate p = Unit();
    // Ten seconds would cover 20 units, but the next point is only 5 away. The rest of the step is
    // dropped, not carried on to the following point.
    EXPECT_TRUE(p.updateState(10000, param, &Reports::Moved));
    EXPECT_EQ(p.position.x, 3);
    EXPECT_EQ(p.position.y, 4);
    EXPECT_EQ(p.positionInRoute, 1);
}

TEST_F(PirateMove, AZeroStepReportsWithoutMovingOrAdvancesFromThePointItStandsOn) {
    Pirate p = Unit();
    EXPECT_TRUE(p.updateState(0, param, &Reports::Moved));
    EXPECT_EQ(p.position.x, 0);
    EXPECT_EQ(p.positionInRoute, 0);
    EXPECT_EQ(Reports::moves, 1);
    // Standing on the next point leaves no distance to cover, so even a step of no time moves the
    // index on.
    p.position = Point(3, 4);
    EXPECT_TRUE(p.updateState(0, param, &Reports::Moved));
    EXPECT_EQ(p.positionInRoute, 1);
}

TEST_F(PirateMove, AtTheStopPointEveryCallReturnsFalseWithoutCallback) {
    Pirate p = Unit();
    p.updateState(10000, param, &Reports::Moved);                // to point 1
    EXPECT_FALSE(p.updateState(10000, param, &Reports::Moved));  // point 2 = count - 1 - stopPoint
    EXPECT_EQ(p.position.x, 6);
    EXPECT_EQ(p.position.y, 8);
    // Taken after the arriving call, so the comparison below covers the call made while the unit
    // already stands at the stop point.
    const int moves = Reports::moves;
    EXPECT_FALSE(p.updateState(10000, param, &Reports::Moved));
    EXPECT_EQ(Reports::moves, moves);
    EXPECT_EQ(p.position.x, 6);
}

TEST_F(PirateMove, SpeedIsConfiguredSpeedTimesBothFactors) {
    Pirate p = Unit();
    p.speedMultiplier = 3;
    p.speedFreezeMultiplier = 0.1f;
    EXPECT_EQ(p.getSpeed(param), 2.0f * 3.0f * 0.1f);
}

TEST_F(PirateMove, DamageIsMeasuredAgainstTheFullHealthAtTheUnitsLevel) {
    struct Case {
        int level;
        float amount;
        float health;  // after
        bool alive;
    };
    // Full health grows by the factor 1.1 for each level above the first: 1.1 * 1.1 * 50 = 60.5 at
    // level 3. A hit of 25 thus leaves 1 - 25 / 60.5, about 0.59, against 0.5 at level 1.
    const float full3 = static_cast<float>(std::pow(1.1, 2.0) * 50.0);
    const Case cases[] = {
        {1, 25, 0.5f, true}, {3, 25, 1 - 25 / full3, true},
        {1, 0, 1, true},     // a zero hit still counts as pain
        {1, 500, 0, false},  // more than full health
        {1, -10, 1, true},   // a heal never lifts health above 1
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.amount);
        Reports::Clear();
        Pirate p(0, Owner::ours, Point(0, 0), PirateType::Sawman, c.level, 0);
        EXPECT_EQ(p.takeDamage(c.amount, 1.1f, param, &Reports::Pain, &Reports::Death), c.alive);
        EXPECT_FLOAT_EQ(p.health, c.health);
        // Each hit makes exactly one report, pain if the unit lives and death if not. A heal
        // counts as pain too.
        EXPECT_EQ(Reports::pain.size(), c.alive ? 1u : 0u);
        EXPECT_EQ(Reports::death.size(), c.alive ? 0u : 1u);
    }
    Reports::Clear();
    Pirate dead(0, Owner::ours, Point(0, 0), PirateType::Sawman, 1, 0);
    // The killing hit is made without callbacks, which takeDamage accepts. The single death
    // recorded below therefore comes from the second hit, on a unit that is already dead.
    dead.takeDamage(500, 1.1f, param, nullptr, nullptr);
    EXPECT_FALSE(dead.takeDamage(1, 1.1f, param, &Reports::Pain, &Reports::Death));
    ASSERT_EQ(Reports::death.size(), 1u);
    EXPECT_EQ(Reports::death[0], 0);
}

}  // namespace
}  // namespace Korvane::CxShared
