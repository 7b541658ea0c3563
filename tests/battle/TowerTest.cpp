// Tower logic and the tower kinds. Units stand still here (speed 0), so every distance is fixed.

#include "battle/TimeModule.h"
#include "battle/systems/SystemBC.h"
#include "battle/towers/TowerKinds.h"
#include "tests/battle/TestSupport.h"

namespace Korvane::CxClient::Testing {
namespace {

using CxShared::PirateType;

// Ties each health change to the tower under test: units have no speed, so a distance worked out
// from the coordinates holds for the whole test, and time moves only when a test ticks.
class Towers : public BattleFixture {
protected:
    Towers() {
        for (auto& unit : *param.pirates)
            unit.speed = 0;
        config(WeaponType::BaseTower).range = 0;  // the base towers keep out of these tests
    }
    // One of our towers at a point (the base towers stay where they are, out of reach).
    Tower& Build(WeaponType kind, Point at = Point(5, 3)) {
        // The index is looked up again as a Tower because the item table hands out the base type;
        // the reference cast throws if the kind placed is not a tower, so a wrong kind stops the
        // test here.
        const int index = Place(Owner::ours, kind, 0, at, -1, false);
        return dynamic_cast<Tower&>(ours().item(index));
    }
    int Enemy(PirateType type, Point at, int routeIndex = 0) {
        return Spawn(Owner::theirs, type, at, routeIndex);
    }
    // Gives -1 for a unit that has left the table, which tells a removed unit from one that is
    // still listed at zero health.
    float Health(int id) {
        auto* unit = theirs().pirates.Find(id);
        return unit == nullptr ? -1 : (*unit)->health;
    }
    // Ticks every 120 ms from t to `until` (inclusive); returns the time of the last tick.
    double Run(double t, double until) {
        for (; t <= until; t += 120) {
            // The clock in the state is set before the tick so that code reading either of the two
            // sees the same time. Tests that call Tick directly and depend on the state's clock
            // set it by hand.
            state.currentTime = t;
            Tick(t);
        }
        // The loop leaves t one step past the last tick. Run(0, 2000) ticks at 0, 120 and so on up
        // to 1920, stops with t = 2040 and returns 1920.
        return t - 120;
    }
};

// The idle second counts from the first tick, not from the placing: 100 + 1000 = 1100. The delay
// then ends at 1400, so the tick at 1340 must not fire and the one at 1460 must.
TEST_F(Towers, ANewTowerIdlesForASecondAndWaitsTheAcquisitionDelay) {
    Build(WeaponType::DefenceTower);
    const int unit = Enemy(PirateType::Sawman, Point(6, 3));
    Tick(100);   // first tick: placement time
    Tick(600);   // still idle
    Tick(1100);  // acquires the unit
    Tick(1340);  // 300 ms acquisition delay not yet over
    EXPECT_EQ(Health(unit), 1);
    Tick(1460);
    EXPECT_LT(Health(unit), 1);
}

TEST_F(Towers, RangesAreStrictSquaredDistances) {
    // The range is compared with a squared distance, so 16 reaches just under 4 units.
    config(WeaponType::DefenceTower).range = 16;
    Tower& tower = Build(WeaponType::DefenceTower);
    const int onTheEdge = Enemy(PirateType::Sawman, Point(9, 3));        // d2 = 16
    // The distance is 3 in x and 10 in y. Counted in full that is 9 + 100 = 109, out of range;
    // with the route index at 3 only the 9 counts, which is below 16. The next unit stands on the
    // same point with index 2 and stays out of reach.
    const int farButAlong = Enemy(PirateType::Sawman, Point(8, 13), 3);  // past point 2: x only
    const int farAcross = Enemy(PirateType::Sawman, Point(8, 13), 2);
    Run(0, 2000);
    EXPECT_EQ(Health(onTheEdge), 1);
    EXPECT_LT(Health(farButAlong), 1);
    EXPECT_EQ(Health(farAcross), 1);
    EXPECT_EQ(tower.selectedTargetWId, farButAlong);
}

TEST_F(Towers, TheCurrentTargetWinsAndTiesGoToTableOrder) {
    Tower& tower = Build(WeaponType::DefenceTower);
    const int first = Enemy(PirateType::Giant, Point(6, 3));
    const int twin = Enemy(PirateType::Giant, Point(4, 3));  // the same distance
    Run(0, 1600);
    EXPECT_EQ(tower.selectedTargetWId, first);
    EXPECT_EQ(Health(twin), 1);
    // Its squared distance is 0.04 against 1 for the current target, so a tower that chose afresh
    // on each tick would switch here.
    const int nearer = Enemy(PirateType::Giant, Point(5.2f, 3));
    Run(1720, 2500);
    EXPECT_EQ(tower.selectedTargetWId, first);  // still in range: kept
    EXPECT_EQ(Health(nearer), 1);
}

TEST_F(Towers, ASwitchOfTargetCostsTheAcquisitionDelayAgain) {
    Tower& tower = Build(WeaponType::DefenceTower);
    const int a = Enemy(PirateType::Giant, Point(6, 3));
    Run(0, 1600);
    ASSERT_EQ(tower._lastTargettedIndex, a);
    theirs().pirates.Remove(a);
    const int b = Enemy(PirateType::Giant, Point(6, 3));
    // Clears the cool-down left by the shots at the first unit, so that the stamp checked below
    // can come only from the change of target.
    tower.coolDownTimestamp = 0;
    Tick(1720);  // acquires b: no shot yet
    EXPECT_EQ(tower._lastTargettedIndex, b);
    EXPECT_EQ(Health(b), 1);
    // The stamp becomes 1720 - 500 + 300 = 1520, not the time of the tick: moving it back by 500
    // and forward by 300 leaves just the acquisition delay to wait.
    EXPECT_DOUBLE_EQ(tower.coolDownTimestamp, 1720 - 500.0 + 300.0);
}

TEST_F(Towers, ADestroyedTowerCountsOneHealthyTowerLessAndIsRemovedLater) {
    Tower& tower = Build(WeaponType::DefenceTower);
    tower.health = 0.3f;
    const float full = config(WeaponType::DefenceTower).getHealth(1, 1.1f);
    // A hit lowers health by 0.1 x damage / full health. This damage takes off 0.295 and leaves
    // 0.005, which is under one percent and therefore counts as destroyed, with health set to
    // exactly 0.
    tower.takeDamage((0.3f - 0.005f) * full / 0.1f);
    EXPECT_EQ(tower.health, 0);
    // The counter stands at zero before the hit, so one loss shows as -1.
    EXPECT_EQ(ours().numHealthyTower, -1);
    EXPECT_EQ(Count(EventType::DestroySelf), 1);
    tower.takeDamage(0);  // again: no second count, no second removal
    EXPECT_EQ(ours().numHealthyTower, -1);
    EXPECT_EQ(Count(EventType::DestroySelf), 1);
    Tower& healthy = Build(WeaponType::SniperTower, Point(8, 3));
    // A zero hit runs the same destruction check but must leave a tower at full health alone.
    healthy.takeDamage(0);
    EXPECT_EQ(healthy.health, 1);
}

TEST_F(Towers, ATowerBelowOnePercentIsDestroyedByAZeroHit) {
    Tower& tower = Build(WeaponType::DefenceTower);
    tower.health = 0.009f;
    tower.takeDamage(0);
    EXPECT_EQ(tower.health, 0);
}

// The first tick at 0 starts the idle second and the loop begins at 1120, so all 40 ticks count as
// healthy ones. The counter gains one per tick, and the loss shows as a drop against the health
// seen on the tick before.
TEST_F(Towers, PlacedTowersDecayOnEverySecondHealthyTickOnceTheCounterPassesZero) {
    param.healthRegenerationFactor = 0.01f;
    Tower& tower = Build(WeaponType::DefenceTower, Point(0, 0.5f));
    Tower& base = dynamic_cast<Tower&>(ours().item(1));
    Tick(0);
    std::vector<int> decayTicks;
    float last = tower.health;
    for (int i = 1; i <= 40; ++i) {
        Tick(1000 + 120.0 * i);
        if (tower.health < last)
            decayTicks.push_back(i);
        last = tower.health;
    }
    ASSERT_FALSE(decayTicks.empty());
    EXPECT_EQ(decayTicks[0], 32);  // counter -30 reaches 2 on the 32nd healthy tick
    EXPECT_EQ(decayTicks[1], 34);
    EXPECT_EQ(base.health, 1);  // base towers never decay
}

TEST_F(Towers, ARepairReservedOnATowerRevivesItAtOnce) {
    Tower& tower = Build(WeaponType::DefenceTower);
    // The reserved repair is negative because a heal is damage with the sign turned. The revived
    // health is worked out from zero, 0.1 x 150 / full, so nothing of the earlier 0.3 is carried
    // over.
    tower.RepairHeal = -150;
    tower.health = 0.3f;
    tower.takeDamage(1e5f);
    const float full = config(WeaponType::DefenceTower).getHealth(1, 1.1f);
    EXPECT_FLOAT_EQ(tower.health, 0.1f * 150 / full);
    EXPECT_EQ(tower.RepairHeal, 0);
    EXPECT_EQ(Count(EventType::DestroySelf), 0);
}

TEST_F(Towers, AnAntiAirTowerIgnoresGroundUnits) {
    Tower& tower = Build(WeaponType::AntiAirTower);
    // The ground unit is much nearer, 0.25 against 4 in squared distance, so a choice by distance
    // alone would take it.
    const int ground = Enemy(PirateType::Sawman, Point(5.5f, 3));
    const int air = Enemy(PirateType::Fly, Point(7, 3));
    Run(0, 2000);
    EXPECT_EQ(Health(ground), 1);
    EXPECT_LT(Health(air), 1);
    EXPECT_EQ(tower.selectedTargetWId, air);
}

// The splash is measured from the unit that is hit, again in squared distance, and the damage is
// raised so that one hit kills a Fly. The removals are expected in table order, the target first.
TEST_F(Towers, ABazookaSplashKillsSeveralUnitsAtOnce) {
    config(WeaponType::BazookaTower).deviceDamage = 1000;
    Build(WeaponType::BazookaTower);
    const int a = Enemy(PirateType::Fly, Point(6, 3));
    const int b = Enemy(PirateType::Fly, Point(6.5f, 3));      // m = 0.25 < radius 3
    const int far = Enemy(PirateType::Giant, Point(8.5f, 3));  // m = 6.25: outside the splash
    Run(0, 3000);
    EXPECT_EQ(Health(a), -1);
    EXPECT_EQ(Health(b), -1);
    EXPECT_EQ(Health(far), 1);
    EXPECT_EQ(view.removedPirates, (std::vector<int>{a, b}));
}

TEST_F(Towers, AFlameTowerHeatsWhileUnitsComeAndCoolsOtherwise) {
    auto& flame = dynamic_cast<FlameTower&>(Build(WeaponType::FlameTower));
    Tick(0);
    Tick(1000);  // idle second over, nothing in reach
    EXPECT_EQ(flame._temprature, 0);
    const int unit = Enemy(PirateType::Giant, Point(3, 3));  // ahead (x smaller), d2 = 4 < 2 x 6
    Tick(1120);
    EXPECT_FLOAT_EQ(flame._temprature, 0.08f);
    double t = 1120;
    // With the first tick this makes nine heating ticks; at 0.08 each they add up to 0.72, past
    // the 0.6 checked below.
    for (int i = 0; i < 8; ++i)
        Tick(t += 120);
    EXPECT_GT(flame._temprature, 0.6f);
    EXPECT_LT(flame.health, 1);  // overheating hurts it
    EXPECT_LT(Health(unit), 1);
    theirs().pirates.Remove(unit);
    const float hot = flame._temprature;
    // Cooling takes 0.04 a tick, half the speed of heating, and starts on the first tick without a
    // unit.
    Tick(t += 120);
    EXPECT_FLOAT_EQ(flame._temprature, hot - 0.04f);
}

TEST_F(Towers, AFreezeTowerSlowsItsVictimAndReleasesItWhenDestroyed) {
    auto& freeze = dynamic_cast<FreezeTower&>(Build(WeaponType::FreezeTower));
    const int unit = Enemy(PirateType::Giant, Point(6, 3));
    Run(0, 1500);
    EXPECT_FLOAT_EQ(Unit(Owner::theirs, unit).speedFreezeMultiplier, 0.1f);
    EXPECT_EQ(freeze._latestFreezedUnit, unit);
    freeze.health = 0.001f;
    // Health is already under one percent, so the zero hit destroys the tower. The victim is
    // released inside this call, with no tick in between; otherwise it would stay slowed with no
    // tower left to free it.
    freeze.takeDamage(0);
    EXPECT_EQ(Unit(Owner::theirs, unit).speedFreezeMultiplier, 1);
}

TEST_F(Towers, ALaserRampsUpOnOneTargetAndStartsAgainOnAnother) {
    auto& laser = dynamic_cast<LaserTower&>(Build(WeaponType::LaserTower));
    const int a = Enemy(PirateType::Giant, Point(6, 3));
    Tick(0);
    std::vector<float> ratios;
    for (double t = 1000; t <= 3000; t += 120) {
        Tick(t);
        // Keeps one entry for each change of the ratio, however many ticks it lasts. The first
        // entry is the value after the tick at 1000, so the ratio must already be 0.2 by then.
        if (ratios.empty() || ratios.back() != laser._infernoDamageRatio) {
            ratios.push_back(laser._infernoDamageRatio);
        }
    }
    ASSERT_GE(ratios.size(), 3u);
    EXPECT_FLOAT_EQ(ratios[0], 0.2f);  // the first shot deals 0.2 x damage
    EXPECT_FLOAT_EQ(ratios[1], 0.3f);
    theirs().pirates.Remove(a);
    Enemy(PirateType::Giant, Point(6, 3));
    Tick(3120);
    // A new target puts the ratio back to 0.1, one step of 0.1 below what the first shot on a
    // target uses.
    EXPECT_FLOAT_EQ(laser._infernoDamageRatio, 0.1f);
}

TEST_F(Towers, AShellTowerIsImmuneWhileClosedAndOpensForUnitsInSight) {
    auto& shell = dynamic_cast<ShellTower&>(Build(WeaponType::ShellTower));
    shell.takeDamage(100);
    EXPECT_EQ(shell.health, 1);
    shell.health = 0.5f;
    shell.takeDamage(-10);  // healing goes through the shell
    EXPECT_GT(shell.health, 0.5f);
    Tick(0);
    const int unit = Enemy(PirateType::Giant, Point(6, 3));
    state.currentTime = 1200;
    Tick(1200);
    EXPECT_FALSE(shell.isShellActive);
    theirs().pirates.Remove(unit);
    state.currentTime = 2100;
    Tick(2100);
    EXPECT_FALSE(shell.isShellActive);  // 900 ms since the unit was last in sight
    state.currentTime = 2300;
    // Now 1100 ms have passed since the last sighting at 1200, so the shell closes somewhere
    // between 900 and 1100 ms without a unit.
    Tick(2300);
    EXPECT_TRUE(shell.isShellActive);
}

TEST_F(Towers, ARagegunFiresFasterTheMoreItIsDamaged) {
    Tower& rage = Build(WeaponType::RagegunTower);
    const float base = config(WeaponType::RagegunTower).chargeTime * 1000.0f;
    EXPECT_EQ(rage.getChargeTime(), base);
    rage.health = 0.5f;
    // The charge time is divided by 1 plus the missing health: 1 + 0.5 = 1.5 here, and 1 at full
    // health.
    EXPECT_FLOAT_EQ(rage.getChargeTime(), base / 1.5f);
}

}  // namespace
}  // namespace Korvane::CxClient::Testing
