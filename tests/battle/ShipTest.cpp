// The ship: hull damage and its phases, the latched end of battle, shields, tie-breaker units and
// the enumeration order of the unit table.

#include "battle/NetCtrlBattle.h"
#include "battle/systems/SystemBC.h"
#include "tests/battle/TestSupport.h"

namespace Korvane::CxClient::Testing {
namespace {

class ShipModel : public BattleFixture {};

// At level 1 one point of damage costs 0.001 of the hull, so 100 points leave 0.9. Level 2 divides
// the loss by 1.1: 0.1 / 1.1 is about 0.0909, leaving about 0.909.
TEST_F(ShipModel, HullStrengthGrowsWithTheLevel) {
    ours().decreaseHealth(100);
    EXPECT_FLOAT_EQ(ours().hullHealth, 0.9f);
    theirs().xpLevel = 2;
    theirs().decreaseHealth(100);
    EXPECT_FLOAT_EQ(theirs().hullHealth, 1.0f - 0.1f / 1.1f);
}

// One point takes 0.0015 down to 0.0005. That is under the 0.001 limit, so the hull must become
// exactly 0 rather than keep a sliver.
TEST_F(ShipModel, AHullBelowATenthOfAPercentIsDestroyedAndStopsTheSimulation) {
    ours().hullHealth = 0.0015f;
    ours().decreaseHealth(1);
    EXPECT_EQ(ours().hullHealth, 0);
    EXPECT_EQ(ours().GetHealthPhase(), 3);
    EXPECT_FALSE(EventHandler::inBattle());
    EXPECT_FALSE(EventHandler::inBattleAndConnected());
}

TEST_F(ShipModel, DamagePhasesAreReportedWhenTheyAreEntered) {
    struct Case {
        float from;
        float to;
        std::vector<int> reported;
    };
    const Case cases[] = {
        {1.0f, 0.5f, {1}},
        {0.5f, 0.2f, {2}},
        {1.0f, 0.2f, {2}},  // a jump from phase 0 to 2 reports 2 only
        {0.5f, 0.4f, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from);
        // The cases share one battle, so reports of the previous case have to go first. The phase
        // before a hit must come from the hull value itself: the third case starts at 1.0 right
        // after one that ended in phase 2, and still has to report 2.
        board.phaseReports.clear();
        ours().hullHealth = c.from;
        // Turns a hull fraction into damage points at level 1; from 1.0 to 0.5 is 500 points.
        ours().decreaseHealth((c.from - c.to) / 0.001f);
        std::vector<int> phases;
        for (const auto& r : board.phaseReports)
            phases.push_back(r.value);
        EXPECT_EQ(phases, c.reported);
    }
    EXPECT_EQ(Ship::GetHealthPhase(0.67f), 0);
    EXPECT_EQ(Ship::GetHealthPhase(0.66f), 1);
    EXPECT_EQ(Ship::GetHealthPhase(0.33f), 2);
    EXPECT_EQ(Ship::GetHealthPhase(0.001f), 3);
}

// Mend: the end of the battle fires once, not on every later hit in the same tick.
TEST_F(ShipModel, TheEndOfTheBattleIsLatchedAtTheFirstFallenHull) {
    ours().hullHealth = 0.01f;
    ours().decreaseHealth(100);
    // This hit lands on a hull already at 0 and must add neither an end report nor another phase
    // 3.
    ours().decreaseHealth(100);
    theirs().hullHealth = 0.01f;
    theirs().decreaseHealth(100);  // the other hull falls in the same tick
    ASSERT_EQ(board.endReports.size(), 1u);
    EXPECT_EQ(board.endReports[0].owner, Owner::ours);
    EXPECT_EQ(state.outcome.loser, Owner::ours);
    int phase3 = 0;
    for (const auto& r : board.phaseReports)
        phase3 += r.value == 3 ? 1 : 0;
    EXPECT_EQ(phase3, 2);  // each hull reports its phase 3 once
}

TEST_F(ShipModel, TieBreakerUnitsComeAtShrinkingGaps) {
    std::vector<double> spawned;
    // HandleTieBraker is called directly and no tick runs, so the queued InitPirate events stay in
    // the list and a rise in their count marks a spawn. Steps of 120 put the first spawn at 4080,
    // the first step past 4000.
    for (double t = 0; t < 40000; t += 120) {
        const int before = Count(EventType::InitPirate);
        ours().HandleTieBraker(t, 0);
        if (Count(EventType::InitPirate) > before)
            spawned.push_back(t);
    }
    ASSERT_GE(spawned.size(), 4u);
    EXPECT_GT(spawned[0], 4000);
    EXPECT_LE(spawned[0], 4120);
    double gap = 4000;
    for (std::size_t i = 1; i < spawned.size(); ++i) {
        // Each spawn shortens the next wait by 200, down to 1200. A spawn can only fall on a step,
        // so it comes up to 120 late: the second wait is over 3800 and lands on 3840.
        gap = std::max(gap - 200, 1200.0);
        EXPECT_GT(spawned[i] - spawned[i - 1], gap);
        EXPECT_LE(spawned[i] - spawned[i - 1], gap + 120);
    }
    // Fourteen spawns bring 4000 down to 1200. The fourteenth falls at 38880, so a noticeably
    // shorter loop would end before the floor is reached.
    EXPECT_EQ(ours().deployTimeSegment, 1200);
}

TEST_F(ShipModel, ATieBreakerUnitIsALevelledTieHeadAtTheRouteStart) {
    Add(EventType::InitPirate, Owner::theirs, 0, 10, 0, 4321.0f);
    Tick(120);
    ASSERT_EQ(theirs().pirates.size(), 1u);
    const Pirate& unit = Unit(Owner::theirs, 0);
    EXPECT_EQ(unit.getPirateType(), CxShared::PirateType::TieHead);
    // The event's value, 4321, seeds the generator that picks the level, so repeating the draw
    // here gives the same level. The scale follows from it: level 5 would give 0.9.
    CxShared::Random r(4321);
    const int level = r.Next(11) + 3;
    EXPECT_EQ(unit.level, level);
    ASSERT_EQ(view.added.size(), 1u);
    EXPECT_FLOAT_EQ(view.added[0].scale, 0.4f + static_cast<float>(level) * 0.1f);
}

TEST_F(ShipModel, OnlyTheFirstActiveShieldInActivationOrderTakesAHit) {
    const int tower = Place(Owner::theirs, WeaponType::DefenceTower, 0, Point(9, 7.5));
    const int a = Place(Owner::theirs, WeaponType::BubbleShield, 0, Point(-10, 0), tower);
    const int b = Place(Owner::theirs, WeaponType::BubbleShield, 0, Point(-10, 0), tower);
    // Activated in the reverse of placement order, so the test can tell activation order from
    // index order. Both shields start at health 1, which makes any damage show as a value below 1.
    theirs().activateShield(b);
    theirs().activateShield(a);
    EXPECT_TRUE(theirs().defendByBubbleShield(WeaponType::Cannon, 1.0f, tower, 50));
    EXPECT_EQ(theirs().item(a).health, 1);
    EXPECT_LT(theirs().item(b).health, 1);
    // Lasers are not shieldable.
    EXPECT_FALSE(theirs().defendByBubbleShield(WeaponType::LazerGun, 1.0f, tower, 50));
    theirs().deactivateShield(b);
    EXPECT_TRUE(theirs().defendByBubbleShield(WeaponType::Cannon, 1.0f, tower, 50));
    EXPECT_LT(theirs().item(a).health, 1);
}

TEST_F(ShipModel, DeactivatingAShieldThatNeverWasOneLogs) {
    theirs().deactivateShield(7);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("Shield key does not exist!!!"), std::string::npos);
}

TEST_F(ShipModel, ANewUnitTakesTheMostRecentlyFreedSlotOfTheTable) {
    for (int i = 0; i < 4; ++i)
        ours().initPirate(Point(), CxShared::PirateType::Sawman, 1, 1);
    // Freed slots are reused last in, first out: 0 was freed last, so id 4 goes there and id 5
    // goes to slot 2. Enumeration walks the slots, not the ids, hence 4, 1, 5, 3.
    ours().pirates.Remove(2);
    ours().pirates.Remove(0);
    ours().initPirate(Point(), CxShared::PirateType::Sawman, 1, 1);  // id 4 into 0's slot
    ours().initPirate(Point(), CxShared::PirateType::Sawman, 1, 1);  // id 5 into 2's slot
    std::vector<int> order;
    for (const auto& [id, unit] : ours().pirates)
        order.push_back(id);
    EXPECT_EQ(order, (std::vector<int>{4, 1, 5, 3}));
}

TEST_F(ShipModel, AUnitStartsAtRoutePointZeroOfItsOwnerWhateverTheSpawnPoint) {
    theirs().initPirate(Point(50, 50), CxShared::PirateType::Giant, 2, 1);
    const Pirate& unit = Unit(Owner::theirs, 0);
    // The enemy's route is the mirrored one, so its first point differs from ours; the spawn point
    // (50, 50) must leave no trace.
    const Point start = (*param.pirateRoutePointsTheirs)[0];
    EXPECT_EQ(unit.position.x, start.x);  // a Giant has no route offset
    EXPECT_EQ(unit.position.y, start.y);
    EXPECT_EQ(unit.level, 2);
}

}  // namespace
}  // namespace Korvane::CxClient::Testing
