// Weapons, systems and camps.

#include "battle/systems/SystemBC.h"
#include "battle/towers/Tower.h"
#include "battle/weapons/Weapon.h"
#include "tests/battle/TestSupport.h"

namespace Korvane::CxClient::Testing {
namespace {

// Online battles, in which the tests place items for either side themselves. The helpers put down
// defence towers without a target, and the indices they return serve as target ids for weapons and
// systems.
class OnlineItems : public BattleFixture {
protected:
    int EnemyTower(int socket, Point at) {
        return Place(Owner::theirs, WeaponType::DefenceTower, socket, at, -1, false);
    }
    int OwnTower(int socket, Point at) {
        return Place(Owner::ours, WeaponType::DefenceTower, socket, at, -1, false);
    }
};

// The flag passed to the base fixture makes the battle offline, where the other side's weapons are
// run by the bot and choose their own targets.
class OfflineItems : public BattleFixture {
protected:
    OfflineItems() : BattleFixture(true) {}
};

TEST_F(OnlineItems, AChargedWeaponAimsOnceAtItsTarget) {
    const int tower = EnemyTower(0, Point(9, 7.5f));
    const int cannon = Place(Owner::ours, WeaponType::Cannon, 0, Point(1, 1), tower);
    Tick(120);
    ASSERT_EQ(Count(EventType::Aim), 1);
    const BattleEvent& aim = EventHandler::eventList()[0].event;
    EXPECT_EQ(aim.gid, cannon);
    EXPECT_EQ(aim.tid, tower);
    // The expected time comes from a second generator with the same seed. An extra draw made
    // earlier in the tick would shift the sequence and break this check.
    CxShared::Random r(EventHandler::TickSeed(120));
    EXPECT_DOUBLE_EQ(aim.tm, r.NextDouble() + 120);  // the tick's first draw
    // The Aim is due between 120 and 121, so the next tick runs it. A stack of three pending shots
    // keeps the weapon from aiming a second time.
    Tick(240);  // the Aim runs: the salvo is scheduled and the weapon is busy
    EXPECT_EQ(Count(EventType::Aim), 0);
    EXPECT_EQ(Count(EventType::Shoot), 3);
    EXPECT_EQ(ours().item(cannon).fireStackCount, 3);
}

TEST_F(OnlineItems, ASalvoSpendsTheAmmunitionAndDamagesTheTargetTower) {
    const int tower = EnemyTower(0, Point(9, 7.5f));
    Place(Owner::ours, WeaponType::Cannon, 0, Point(1, 1), tower);
    for (double t = 120; t < 8000; t += 120)
        Tick(t);
    const float full = config(WeaponType::DefenceTower).getHealth(1, 1.1f);
    // Three shots of 45 damage, each costing the tower 0.1 x 45 / full health. The tolerance
    // leaves room for small changes of health over the 66 ticks.
    EXPECT_NEAR(theirs().item(tower).health, 1 - 3 * 0.1f * 45 / full, 0.02);
    // The cannon took the first slot after the three items the ship starts with. A removed item
    // leaves its slot behind with the type None, so the other indices stay valid.
    EXPECT_EQ(ours().item(3).weaponType, WeaponType::None);  // spent and removed
}

TEST_F(OfflineItems, TheBotsWeaponWithoutAHealthyTowerDoesNotAimNorDraw) {
    // The stored target 5 does not help: no tower has been placed for our side, so the weapon has
    // nothing to aim at.
    const int cannon = Place(Owner::theirs, WeaponType::Cannon, 0, Point(1, 8), 5);
    TickRandom rnd;
    rnd.Reseed(77);
    ship(Owner::theirs).item(cannon).updateState(rnd, 1000, theirs(), ours());
    EXPECT_EQ(Count(EventType::Aim), 0);
    // The generator comes to life at its first draw, so this shows that the weapon gave up before
    // asking for a random number. A stray draw would change the results of whatever draws next in
    // the tick.
    EXPECT_FALSE(rnd.Live());
}

TEST_F(OfflineItems, TheBotsWeaponPicksARandomHealthyTower) {
    const int a = Place(Owner::ours, WeaponType::DefenceTower, 0, Point(3.8f, 1.7f), -1, false);
    const int b = Place(Owner::ours, WeaponType::SniperTower, 1, Point(6.4f, 1.7f), -1, false);
    const int cannon = Place(Owner::theirs, WeaponType::Cannon, 0, Point(1, 8));
    TickRandom rnd;
    rnd.Reseed(77);
    theirs().item(cannon).updateState(rnd, 1000, theirs(), ours());
    CxShared::Random r(77);
    // The upper bound of Next is exclusive, so the draw gives 0 or 1, an index into the healthy
    // towers in table order. The same seed makes the weapon's own draw come out equal.
    const int expected = std::vector<int>{a, b}[static_cast<std::size_t>(r.Next(0, 2))];
    ASSERT_EQ(Count(EventType::Aim), 1);
    EXPECT_EQ(EventHandler::eventList()[0].event.tid, expected);
}

TEST_F(OnlineItems, RainRocketsFallOnTheTargetThenOnRandomTowersSeededByTheShotTime) {
    const int t0 = EnemyTower(0, Point(9, 7.5f));
    const int t1 = EnemyTower(1, Point(6.4f, 7.5f));
    const int rain = Place(Owner::ours, WeaponType::RainRocket, 0, Point(1, 1), t1, false);
    BattleEvent shot;
    shot.t = EventType::Shoot;
    shot.o = Owner::ours;
    shot.gid = rain;
    shot.tm = 5000;
    shot.tid = t1;
    // Called directly with a hand-made shot, so the shot time, which seeds the draws, is known to
    // be 5000.
    ours().item(rain).addExplodeEvent(shot, theirs(), theirs().item(t1));
    ASSERT_EQ(Count(EventType::Explode), 3);
    CxShared::Random r(EventHandler::TickSeed(5000));
    const std::vector<int> towers{t0, t1};
    const float a = config(WeaponType::RainRocket).addChargeTime;
    for (int i = 0; i < 3; ++i) {
        const BattleEvent& e = EventHandler::eventList()[static_cast<std::size_t>(i)].event;
        // A number is drawn for the first rocket as well, although it falls on the chosen target.
        // Leaving that draw out would move the second and third rockets on to other numbers.
        const int picked = towers[static_cast<std::size_t>(r.Next(0, 2))];
        EXPECT_EQ(e.tid, i == 0 ? t1 : picked);
        // The first rocket lands 3000 ms after the shot and each later one a further
        // addChargeTime. The product is formed in float and widened afterwards, in the same order
        // as the value it is compared with; working in double could differ in the last digits.
        EXPECT_DOUBLE_EQ(e.tm, 8000.0 + static_cast<double>(a * (1000.0f * static_cast<float>(i))));
    }
}

// The event's v carries the share of the damage: 1 for the target and 0.3 for a neighbour. The
// limit is strict, so the tower exactly 4 away gets no event, and the target's own event comes
// first in the list.
TEST_F(OnlineItems, ARocketHitsItsTargetFullyAndNeighboursWithinTheRadiusPartly) {
    // Radius 4 (plain distance, not squared).
    const int target = EnemyTower(0, Point(9, 7.5f));
    const int near = EnemyTower(1, Point(6, 7.5f));  // 3 away: side damage
    const int edge = EnemyTower(2, Point(5, 7.5f));  // exactly 4 away: nothing
    const int launcher = Place(Owner::ours, WeaponType::RocketLauncher, 0, Point(1, 1), target, false);
    BattleEvent shot;
    shot.o = Owner::ours;
    shot.gid = launcher;
    shot.tm = 1000;
    ours().item(launcher).addExplodeEvent(shot, theirs(), theirs().item(target));
    ASSERT_EQ(Count(EventType::Explode), 2);
    const auto& list = EventHandler::eventList();
    EXPECT_EQ(list[0].event.tid, target);
    EXPECT_EQ(list[0].event.v, 1.0f);
    EXPECT_EQ(list[1].event.tid, near);
    EXPECT_EQ(list[1].event.v, 0.3f);
    EXPECT_DOUBLE_EQ(list[0].event.tm, 1000 + config(WeaponType::RocketLauncher).addChargeTime * 1000.0f);
    (void)edge;
}

TEST_F(OnlineItems, AParasiteDrainsTheActiveSystemsOfItsTargetOnlyMidSalvo) {
    const int tower = EnemyTower(0, Point(9, 7.5f));
    const int shield = Place(Owner::theirs, WeaponType::BubbleShield, 0, Point(-10, 0), tower);
    auto& system = dynamic_cast<SystemBC&>(theirs().item(shield));
    // Set by hand to skip the charging phase, since a system that is not active would give the
    // parasite nothing to drain.
    system.state = SystemBC::State::Active;
    const int parasite = Place(Owner::ours, WeaponType::Parasite, 0, Point(1, 1), tower);
    TickRandom rnd;
    rnd.Reseed(1);
    ours().item(parasite).updateState(rnd, 1000, ours(), theirs());
    EXPECT_EQ(system.health, 1);  // full ammunition: no drain
    // Health serves as the remaining ammunition, so one half stands for a weapon in the middle of
    // its salvo. The drain leaves a tiny rest instead of zero.
    ours().item(parasite).health = 0.5f;
    ours().item(parasite).updateState(rnd, 1000, ours(), theirs());
    EXPECT_EQ(system.health, 0.00002f);
}

TEST_F(OnlineItems, ABoosterBoostsItsTowerWhileActiveAndResetsItAtTheEnd) {
    const int tower = OwnTower(0, Point(3.8f, 1.7f));
    const int booster = Place(Owner::ours, WeaponType::Booster, 0, Point(-10, 0), tower);
    auto& system = dynamic_cast<SystemBC&>(ours().item(booster));
    auto& boosted = dynamic_cast<Tower&>(ours().item(tower));
    // The first tick only starts the charging and queues the request. The system turns active in a
    // later tick, once that event has run, which is why the loop below waits for the state.
    Tick(120);
    EXPECT_EQ(system.state, SystemBC::State::Charging);
    ASSERT_EQ(Count(EventType::RequestActivate), 1);
    double t = 120;
    // The time limit ends the loop if the system never turns active, and the assertion after it
    // then reports the failure.
    while (system.state != SystemBC::State::Active && t < 3000)
        Tick(t += 120);
    ASSERT_EQ(system.state, SystemBC::State::Active);
    // The boost is applied by the system's update while active, so one more tick is needed after
    // the change of state.
    Tick(t += 120);
    // The system's addChargeTime is used as the cool-down factor and its deviceDamage as the
    // damage factor; for both, 1 means no boost.
    EXPECT_EQ(boosted.coolDownBoostFactor, config(WeaponType::Booster).addChargeTime);
    EXPECT_FLOAT_EQ(boosted.damageBoostFactor, config(WeaponType::Booster).deviceDamage);
    boosted.health = 0;  // its tower dies: the boost ends at once
    Tick(t += 120);
    EXPECT_EQ(boosted.coolDownBoostFactor, 1);
    EXPECT_EQ(boosted.damageBoostFactor, 1);
    EXPECT_EQ(system.state, SystemBC::State::Deactive);
}

TEST_F(OnlineItems, AHealerOrRepairBelowFullChargeNeverRequests) {
    const int tower = OwnTower(0, Point(3.8f, 1.7f));
    for (WeaponType kind : {WeaponType::Healer, WeaponType::Repair}) {
        SCOPED_TRACE(static_cast<int>(kind));
        // The list is shared by the whole battle, so it is emptied before each kind is counted.
        EventHandler::emptyEventList();
        const int index = Place(Owner::ours, kind, 0, Point(-10, 0), tower);
        // For these two kinds a charge of 0.99 is not enough; the request needs the full 1.
        ours().item(index).health = 0.99f;
        TickRandom rnd;
        rnd.Reseed(3);
        ours().item(index).updateState(rnd, 1000, ours(), theirs());
        EXPECT_EQ(Count(EventType::RequestActivate), 0);
    }
}

TEST_F(OnlineItems, AnActiveRepairRevivesItsTowerTheMomentItFalls) {
    const int tower = OwnTower(0, Point(3.8f, 1.7f));
    const int repair = Place(Owner::ours, WeaponType::Repair, 0, Point(-10, 0), tower);
    auto& system = dynamic_cast<SystemBC&>(ours().item(repair));
    double t = 0;
    while (system.state != SystemBC::State::Active && t < 5000)
        Tick(t += 120);
    ASSERT_EQ(system.state, SystemBC::State::Active);
    auto& served = dynamic_cast<Tower&>(ours().item(tower));
    // The repair is reserved at its first available tick, addChargeTime after its cool-down start.
    while (served.RepairHeal == 0 && t < 6000)
        Tick(t += 120);
    EXPECT_GE(t, config(WeaponType::Repair).addChargeTime * 1000);
    EXPECT_EQ(served.RepairHeal, config(WeaponType::Repair).deviceDamage);
    // The damage is far more than the tower has. The reserved heal is applied inside this same
    // call, so the tower never shows as destroyed to later code.
    served.takeDamage(1e6f);  // destroyed: revived at once by the reserved repair
    EXPECT_GT(served.health, 0.01f);
    EXPECT_EQ(served.RepairHeal, 0);
    // One long step past addChargeTime is enough for the system to find its reservation used and
    // to shut down with no charge left.
    Tick(t += 120 + config(WeaponType::Repair).addChargeTime * 1000);
    EXPECT_EQ(system.state, SystemBC::State::Deactive);  // its repair used, it withdraws
    EXPECT_EQ(system.health, 0);
}

TEST_F(OnlineItems, AnActiveHealerHealsItsTowerShotByShot) {
    const int tower = OwnTower(0, Point(3.8f, 1.7f));
    ours().item(tower).health = 0.5f;
    const int healer = Place(Owner::ours, WeaponType::Healer, 0, Point(-10, 0), tower);
    double t = 0;
    for (; t < 3000; t += 120)
        Tick(t);
    EXPECT_GT(ours().item(tower).health, 0.5f);
    EXPECT_LT(ours().item(healer).health, 1);
    const int shots = config(WeaponType::Healer).firesPerCargoLoad;
    // Allows one second for each shot plus half a second, going on from the time of the first
    // loop, so that the whole charge is used up.
    for (; t < 3000 + shots * 1000.0 + 500; t += 120)
        Tick(t);
    EXPECT_EQ(ours().item(healer).health, 0);  // its charge is spent
    EXPECT_EQ(dynamic_cast<SystemBC&>(ours().item(healer)).state, SystemBC::State::Deactive);
}

TEST_F(OnlineItems, ATeslaShocksOnceAroundItsTowerAndEndsTwoSecondsLater) {
    config(WeaponType::Tesla).deviceDamage = 1000;
    const int tower = OwnTower(0, Point(5, 3));
    const int tesla = Place(Owner::ours, WeaponType::Tesla, 0, Point(-10, 0), tower);
    const int close = Spawn(Owner::theirs, CxShared::PirateType::Sawman, Point(6, 3));  // d2 = 1
    const int far = Spawn(Owner::theirs, CxShared::PirateType::Sawman, Point(9, 3));    // d2 = 16
    (void)tesla;
    // The speed is changed in the shared unit settings after spawning, and both enemies still
    // stand still for the shock.
    for (auto& unit : *param.pirates)
        unit.speed = 0;
    config(WeaponType::BaseTower).range = 0;
    double t = 0;
    // Stops on the tick that queued the deactivation, so t is the time of the shock and the
    // event's time can be checked against it.
    while (Count(EventType::Deactivate) == 0 && t < 5000)
        Tick(t += 120);
    EXPECT_FALSE(theirs().pirates.ContainsKey(close));
    EXPECT_TRUE(theirs().pirates.ContainsKey(far));
    EXPECT_LT(ours().item(tower).health, 1);  // the shock costs the tower too
    ASSERT_EQ(Count(EventType::Deactivate), 1);
    for (const auto& p : EventHandler::eventList()) {
        if (p.event.t == EventType::Deactivate) {
            // The event lies just after two full seconds, within a tenth of a millisecond, so it
            // cannot fall exactly on the two-second mark.
            EXPECT_GT(p.event.tm, t + 2000);
            EXPECT_LT(p.event.tm, t + 2000.1);
        }
    }
}

TEST_F(OnlineItems, AShieldHitToNothingDeactivatesATenthOfAMillisecondLater) {
    const int tower = EnemyTower(0, Point(9, 7.5f));
    const int shield = Place(Owner::theirs, WeaponType::BubbleShield, 0, Point(-10, 0), tower);
    theirs().activateShield(shield);
    state.events.globalCurrentTimestamp = 5000;
    theirs().item(shield).takeDamage(1e6f);
    ASSERT_EQ(Count(EventType::Deactivate), 1);
    for (const auto& p : EventHandler::eventList()) {
        if (p.event.t == EventType::Deactivate) {
            // The float 0.1 is widened to double because it is not the same number as a double
            // 0.1, and the comparison is nearly exact.
            EXPECT_DOUBLE_EQ(p.event.tm, 5000.0 + static_cast<double>(0.1f));
        }
    }
}

TEST_F(OnlineItems, ACampReleasesItsFirstUnitAfterItsChargeTime) {
    const int camp = Place(Owner::ours, WeaponType::BaseCommonPirate, -1, Point(100, 100));
    // The camp names itself as its target.
    ours().item(camp).selectedTargetWId = camp;
    Tick(1000);
    ASSERT_EQ(Count(EventType::AttackOrder), 1);
    EXPECT_DOUBLE_EQ(EventHandler::eventList()[0].event.tm,
                     1000 + static_cast<double>(config(WeaponType::BaseCommonPirate).chargeTime * 1000));
    // One millisecond past a charge time of 1500, so the queued order is due and this tick runs
    // it.
    Tick(1000 + 1500 + 1);
    EXPECT_EQ(ours().piratesCount, 1);
}

TEST_F(OnlineItems, AFrozenCampOrdersNothing) {
    const int camp = Place(Owner::ours, WeaponType::BaseCommonPirate, -1, Point(100, 100));
    // Frozen at the very time of the tick, so the freeze must already hold in the update at the
    // same timestamp.
    ours().item(camp).getFreezed(1000);
    Tick(1000);
    EXPECT_EQ(Count(EventType::AttackOrder), 0);
}

}  // namespace
}  // namespace Korvane::CxClient::Testing
