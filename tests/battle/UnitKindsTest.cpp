// The unit kinds: where they stop, how they attack and what dying does.

#include <cmath>

#include "battle/units/UnitKinds.h"
#include "tests/battle/TestSupport.h"

namespace Korvane::CxClient::Testing {
namespace {

using CxShared::PirateType;

// Drives units directly through updateState and takeDamage instead of whole ticks, so a test
// decides how much time each step covers. The base towers get no range and cannot wound the units
// on their way.
class UnitKinds : public BattleFixture {
protected:
    UnitKinds() { config(WeaponType::BaseTower).range = 0; }
    // Each side walks its own list of points, so the owner must match the unit whose position is
    // being worked out.
    const std::vector<Point>& Route(Owner o) {
        return o == Owner::ours ? *param.pirateRoutePointsOurs : *param.pirateRoutePointsTheirs;
    }
    // A unit of ours placed on route point i (offset included), heading for point i + 1.
    Pirate& OnRoute(PirateType type, int i) {
        // The unit is spawned at the origin first because its offset from the route is known only
        // once it exists; the position is then overwritten with route point plus offset.
        const int id = Spawn(Owner::ours, type, Point(), i);
        Pirate& unit = Unit(Owner::ours, id);
        const Point& p = Route(Owner::ours)[static_cast<std::size_t>(i)];
        unit.position = Point(p.x + unit.deviationFromRouteX, p.y + unit.deviationFromRouteY);
        return unit;
    }
    // Moves a unit step by step until its update reports false or a number of steps passed.
    int Walk(Pirate& unit, int steps, float deltaT = 500) {
        for (int i = 0; i < steps; ++i) {
            // The event clock must advance together with the step, since cool-downs are measured
            // against it while movement uses deltaT.
            state.events.globalCurrentTimestamp += deltaT;
            if (!unit.updateState(deltaT, param, nullptr))
                return i;
        }
        return steps;
    }
    // The x of the unit's stop point on its route (without the unit's offset).
    float StopX(const Pirate& unit) {
        const auto& route = Route(unit.owner);
        // Stop points count back from the end of the route: with 10 points and a stop point of 2,
        // the unit halts at index 10 - 1 - 2 = 7.
        return route[route.size() - 1 - static_cast<std::size_t>(unit.stopPoint)].x;
    }
};

TEST_F(UnitKinds, EachKindHasItsStopPointAndRouteOffset) {
    struct Case {
        PirateType type;
        int stopPoint;
    };
    const Case cases[] = {{PirateType::Sawman, 2},    {PirateType::Rider, 2},   {PirateType::Fly, 3},
                          {PirateType::Ampulance, 3}, {PirateType::Giant, 4},   {PirateType::Dragonfly, 4},
                          {PirateType::RoboDrill, 2}, {PirateType::FlyGirl, 4}, {PirateType::Gorilla, 2},
                          {PirateType::BombHead, 2},  {PirateType::TieHead, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        EXPECT_EQ(CreatePirate(0, Owner::ours, Point(1, 1), c.type, 1)->stopPoint, c.stopPoint);
    }
    auto giant = CreatePirate(0, Owner::ours, Point(1, 1), PirateType::Giant, 1);
    EXPECT_EQ(giant->deviationFromRouteX, 0);
    EXPECT_EQ(giant->position.x, 1);
    // The offset is added to the position at creation, so a Dragonfly made at (1, 1) already
    // stands at 0.8 in y. A Giant has no offset in x and stays on the point it was given.
    auto dragonfly = CreatePirate(0, Owner::theirs, Point(1, 1), PirateType::Dragonfly, 1);
    EXPECT_EQ(dragonfly->deviationFromRouteX, -0.2f);
    EXPECT_EQ(dragonfly->position.y, 1 - 0.2f);
}

TEST_F(UnitKinds, ASawmanAttacksTheHullFromItsStopPointAtItsCoolDown) {
    Pirate& unit = OnRoute(PirateType::Sawman, 5);
    // Forty steps of 500 ms are 20 seconds, enough to reach the stop point and attack. The unit
    // stands there with its own offset, which is why that is added to the route's x.
    EXPECT_EQ(Walk(unit, 40), 40);  // never removed by its own update
    EXPECT_FLOAT_EQ(unit.position.x, StopX(unit) + unit.deviationFromRouteX);
    EXPECT_LT(theirs().hullHealth, 1);
}

TEST_F(UnitKinds, ARiderSpeedsUpLateAndCrashesIntoTheHull) {
    Pirate& unit = OnRoute(PirateType::Rider, 4);
    // A step of 10 ms hardly moves the unit, so the difference in speed between the two riders
    // comes from the route index: 4 is too early, 5 is late enough.
    Walk(unit, 1, 10);
    EXPECT_EQ(unit.speedMultiplier, 1);
    Pirate& late = OnRoute(PirateType::Rider, 5);
    Walk(late, 1, 10);
    EXPECT_EQ(late.speedMultiplier, 3);
    const int steps = Walk(late, 100);
    EXPECT_LT(steps, 100);  // removed at its stop point
    const float dmg = unitConfig(PirateType::Rider).damage;
    // The hull loses 0.001 x damage exactly once, because the crash removes the rider in the same
    // update. The first rider took a single short step and adds nothing.
    EXPECT_FLOAT_EQ(theirs().hullHealth, 1 - 0.001f * dmg);
}

TEST_F(UnitKinds, ARidersHealthDoesNotGrowWithItsLevel) {
    auto rider = CreatePirate(0, Owner::ours, Point(), PirateType::Rider, 5);
    auto sawman = CreatePirate(1, Owner::ours, Point(), PirateType::Sawman, 5);
    rider->takeDamage(10, 1.1f, param, nullptr, nullptr);
    sawman->takeDamage(10, 1.1f, param, nullptr, nullptr);
    // The level 5 rider is measured against the plain configured health, while the Sawman's is
    // scaled by level and factor, so the same 10 points cost the rider the larger share of its own
    // table value.
    EXPECT_FLOAT_EQ(rider->health, 1 - 10 / unitConfig(PirateType::Rider).health);
    EXPECT_FLOAT_EQ(sawman->health, 1 - 10 / unitConfig(PirateType::Sawman).getHealth(5, 1.1f));
    // The two hits add up to 30 points, which must exceed half of the rider's configured health
    // for the speed-up to start.
    rider->takeDamage(20, 1.1f, param, nullptr, nullptr);  // below half health: it hurries
    EXPECT_EQ(rider->speedMultiplier, 3);
}

TEST_F(UnitKinds, ABombHeadKilledNearItsStopPointBlastsHullAndTowers) {
    const int tower = Place(Owner::theirs, WeaponType::DefenceTower, 2, Point(3.85f, 7.55f), -1, false);
    Pirate& unit = OnRoute(PirateType::BombHead, 7);
    // The damage to the hull is divided by the gap plus one, so a gap of 1 halves it and a unit
    // right at its stop point would deal all of it.
    unit.position.x = StopX(unit) + 1;  // gap 1
    EXPECT_FALSE(unit.takeDamage(1e6f, 1.1f, param, nullptr, nullptr));
    const float dmg = unitConfig(PirateType::BombHead).damage;
    EXPECT_FLOAT_EQ(theirs().hullHealth, 1 - 0.001f * (dmg / 2));
    // The distance to the tower is taken along x alone. The expected loss holds only within reach,
    // so the assertion stops the test first if the route or the stop point changes.
    const float g = std::fabs(unit.position.x - 3.85f);
    ASSERT_LT(g, 3);
    const float full = config(WeaponType::DefenceTower).getHealth(1, 1.1f);
    // Two factors of 0.1 meet here: the blast gives a tower a tenth of the damage, and a tower
    // loses 0.1 x damage / full health on any hit.
    EXPECT_FLOAT_EQ(theirs().item(tower).health, 1 - 0.1f * (dmg * 0.1f / (g + 1)) / full);
}

TEST_F(UnitKinds, ATieHeadBlastsOnlyTheHull) {
    const int tower = Place(Owner::theirs, WeaponType::DefenceTower, 2, Point(3.85f, 7.55f), -1, false);
    Pirate& unit = OnRoute(PirateType::TieHead, 7);
    // With no gap the blast is at its strongest, and the tower beside it must still be untouched.
    unit.position.x = StopX(unit);
    unit.takeDamage(1e6f, 1.1f, param, nullptr, nullptr);
    EXPECT_LT(theirs().hullHealth, 1);
    EXPECT_EQ(theirs().item(tower).health, 1);
}

TEST_F(UnitKinds, ARoboDrillsShieldTakesTheFirstPositiveHit) {
    auto drill = CreatePirate(0, Owner::ours, Point(), PirateType::RoboDrill, 1);
    auto& robo = dynamic_cast<RoboDrill&>(*drill);
    EXPECT_TRUE(drill->takeDamage(-5, 1.1f, param, nullptr, nullptr));  // a heal keeps the shield
    EXPECT_TRUE(robo.HasShield);
    // The shield absorbs the whole hit, whatever its size, and is then gone. The same damage
    // afterwards kills, which takeDamage reports by returning false.
    EXPECT_TRUE(drill->takeDamage(1e6f, 1.1f, param, nullptr, nullptr));
    EXPECT_FALSE(robo.HasShield);
    EXPECT_EQ(drill->health, 1);
    EXPECT_FALSE(drill->takeDamage(1e6f, 1.1f, param, nullptr, nullptr));
}

TEST_F(UnitKinds, AFlyGirlsFirstAttackDoesNoDamage) {
    Pirate& unit = OnRoute(PirateType::FlyGirl, 4);
    unit.positionInRoute = 4;
    // Ten ms more than the cool-down, so that an attack is due on each of the two steps.
    const float cd = unitConfig(PirateType::FlyGirl).coolDown * 1000 + 10;
    Walk(unit, 1, cd);
    EXPECT_EQ(unit.speedMultiplier, 0.2f);
    // Shows that an attack did take place, since the hull alone cannot tell a harmless first
    // attack from none.
    EXPECT_GT(unit.lastFire, 0);
    EXPECT_EQ(theirs().hullHealth, 1);  // the first attack
    Walk(unit, 1, cd);
    EXPECT_LT(theirs().hullHealth, 1);
}

TEST_F(UnitKinds, AnAmpulanceHealsWoundedNeighboursAndPaysForIt) {
    Pirate& medic = OnRoute(PirateType::Ampulance, 3);
    const int patientId = Spawn(Owner::ours, PirateType::Sawman, medic.position, 3);
    Pirate& patient = Unit(Owner::ours, patientId);
    patient.health = 0.5f;
    state.events.globalCurrentTimestamp = 10000;
    EXPECT_TRUE(medic.updateState(1, param, nullptr));
    const float heal = unitConfig(PirateType::Ampulance).damage;  // negative: a heal
    // Subtracting the negative damage raises the health. The medic pays a flat 0.01 of its own for
    // it.
    EXPECT_FLOAT_EQ(patient.health, 0.5f - heal / unitConfig(PirateType::Sawman).health);
    EXPECT_FLOAT_EQ(medic.health, 0.99f);
    EXPECT_EQ(medic.lastFire, 10000);
    // Nobody wounded near: no heal, no cost, and the cool-down keeps running.
    patient.health = 1;
    state.events.globalCurrentTimestamp = 20000;
    // The medic itself is at 0.99 here, and that does not count as a wounded neighbour. The stamp
    // stays at 10000, so a later patient can be healed without a fresh wait.
    medic.updateState(1, param, nullptr);
    EXPECT_FLOAT_EQ(medic.health, 0.99f);
    EXPECT_EQ(medic.lastFire, 10000);
}

TEST_F(UnitKinds, AnAmpulanceKeepsPaceWithSlowerNeighbours) {
    Pirate& medic = OnRoute(PirateType::Ampulance, 3);
    const int giantId = Spawn(Owner::ours, PirateType::Giant, medic.position, 3);
    (void)giantId;
    medic.updateState(1, param, nullptr);
    const float ratio = unitConfig(PirateType::Giant).speed / unitConfig(PirateType::Ampulance).speed;
    // The medic takes the slower unit's speed as a share of its own and stays 0.1 below it. If the
    // Giant walked at half the medic's speed, the multiplier would be 0.5 - 0.1 = 0.4.
    EXPECT_FLOAT_EQ(medic.speedMultiplier, ratio - 0.1f);
}

TEST_F(UnitKinds, AGorillaBeatsTheTowerItReachesAndThenTheHull) {
    // Without this the tower would shoot at the gorilla while it walks up.
    config(WeaponType::DefenceTower).range = 0;
    const int tower = Place(Owner::theirs, WeaponType::DefenceTower, 1, Point(6.45f, 7.55f), -1, false);
    Pirate& gorilla = OnRoute(PirateType::Gorilla, 4);
    double t = 0;
    // Stops at the first blow. The limit of 200 steps, 24 seconds, keeps a gorilla that never hits
    // from looping for ever; the check after the loop then fails.
    for (int i = 0; i < 200 && theirs().item(tower).health == 1; ++i) {
        state.events.globalCurrentTimestamp = t += 120;
        gorilla.updateState(120, param, nullptr);
    }
    EXPECT_LT(theirs().item(tower).health, 1);
    EXPECT_NEAR(gorilla.position.x, 6.45f, 0.25f);
    theirs().item(tower).health = 0;  // destroyed: it walks on to the hull
    for (int i = 0; i < 400; ++i) {
        // The time runs on from the first loop, so the cool-down stamps already stored never lie
        // in the future.
        state.events.globalCurrentTimestamp = t += 120;
        EXPECT_TRUE(gorilla.updateState(120, param, nullptr));
    }
    EXPECT_LT(theirs().hullHealth, 1);
}

}  // namespace
}  // namespace Korvane::CxClient::Testing
