// The pending event list and the tick: which event runs when.

#include <cmath>
#include <limits>

#include "battle/BoardModel.h"
#include "battle/EventHandler.h"
#include "tests/battle/TestSupport.h"

namespace Korvane::CxClient::Testing {
namespace {

using CxShared::GameMode;

class EventQueue : public BattleFixture {};

TEST(TickSeed, IsTheTruncatedRemainderOfNinetySevenTimesTheTickTime) {
    EXPECT_EQ(EventHandler::TickSeed(120), 1669);  // fmod(11640, 9971)
    EXPECT_EQ(EventHandler::TickSeed(0), 0);
    EXPECT_EQ(EventHandler::TickSeed(240), 3338);  // 23280 - 2 x 9971
    EXPECT_EQ(EventHandler::TickSeed(102.9), 10);  // fmod(9981.3, 9971) = 10.3, truncated
    EXPECT_EQ(EventHandler::TruncateToInt32(1e300), INT32_MIN);
    EXPECT_EQ(EventHandler::TruncateToInt32(-7.9), -7);
    // Whole tick times take an integer remainder: the same seed as the floating one everywhere.
    for (double t :
         {0.0, 100.0, 102.9, 120.0, 9971.0, 180000.0, 1e9, 9.2e13, 9.3e13, 1e15, -120.0, -0.5, 1e300,
          std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()}) {
        SCOPED_TRACE(t);
        EXPECT_EQ(EventHandler::TickSeed(t), EventHandler::TruncateToInt32(std::fmod(t * 97.0, 9971.0)));
    }
}

TEST_F(EventQueue, EqualTimesRunInTheOrderTheyWereAdded) {
    // Deck 0 of our profile: 0 DefenceTower, 1 SniperTower. Both want tower socket 0; the one added
    // first is built, the other finds the socket taken.
    EventHandler::addEvent(Order(Owner::ours, 1, 50, 200));
    EventHandler::addEvent(Order(Owner::ours, 0, 50, 200));
    Tick(120);
    ASSERT_EQ(ours().itemCount(), 4);
    EXPECT_EQ(ours().item(3).weaponType, WeaponType::SniperTower);
    EXPECT_EQ(ours().item(3).posIndex, 0);
    EXPECT_EQ(ours().mana, 10 - config(WeaponType::SniperTower).mana);
}

TEST_F(EventQueue, AnEventDueExactlyAtTheTickTimeWaitsForTheNextTick) {
    Add(EventType::DeployCrew, Owner::ours, 0, 1000, 0);
    Tick(1000);
    EXPECT_EQ(ours().mana, 10);
    Tick(1120);
    EXPECT_EQ(ours().mana, 11);
}

TEST_F(EventQueue, EventsAddedDuringATickRunInTheSameTickInTimeOrder) {
    // Too little mana: the order is re-added at +100 ms until the mana delivery at 150 ms pays for
    // it, all within one tick.
    ours().mana = config(WeaponType::DefenceTower).mana - 1;
    EventHandler::addEvent(Order(Owner::ours, 0, 0, 300));
    Add(EventType::DeployCrew, Owner::ours, 0, 150, 0);
    Tick(1000);
    ASSERT_EQ(ours().itemCount(), 4);
    EXPECT_EQ(ours().item(3).weaponType, WeaponType::DefenceTower);
    EXPECT_EQ(ours().mana, 0);
    EXPECT_EQ(EventHandler::EventListCount(), 0);
}

TEST_F(EventQueue, AnOrderThatCannotBePaidWaitsInStepsOfOneHundredMilliseconds) {
    ours().mana = 0;
    EventHandler::addEvent(Order(Owner::ours, 0, 10, 200));
    Tick(1000);
    ASSERT_EQ(EventHandler::EventListCount(), 1);
    EXPECT_EQ(EventHandler::eventList()[0].event.tm, 1010);
}

TEST_F(EventQueue, AnEventAtOrBeyondTheScanLimitNeverRuns) {
    Add(EventType::DeployCrew, Owner::ours, 0, 1e14, 0);
    Tick(2e14);
    EXPECT_EQ(ours().mana, 10);
    EXPECT_EQ(EventHandler::EventListCount(), 1);
}

TEST_F(EventQueue, ATickWhileTheSimulationIsStoppedDropsEveryPendingEvent) {
    Add(EventType::DeployCrew, Owner::ours, 0, 10, 0);
    EventHandler::inBattle() = false;
    Tick(120);
    EXPECT_EQ(ours().mana, 10);
    EXPECT_EQ(EventHandler::EventListCount(), 0);
}

TEST_F(EventQueue, ASecondRemovalOrderForTheSameSlotAddsNothing) {
    EventHandler::OrderDestroyItem(Owner::ours, 1, 3000, 1000);
    EventHandler::OrderDestroyItem(Owner::ours, 1, 3000, 1000);
    EXPECT_EQ(Count(EventType::DestroySelf), 1);
}

TEST_F(EventQueue, TheRestOfTheTickRunsAfterAHullFalls) {
    config(WeaponType::Cannon).hullDamage = 1;
    const int cannon = Place(Owner::ours, WeaponType::Cannon, 0, Point(1, 1), -1, false);
    theirs().hullHealth = 0.0015f;
    Add(EventType::Explode, Owner::ours, cannon, 5, 0, 1.0f);
    Add(EventType::DeployCrew, Owner::theirs, 0, 10, 0);
    Tick(120);
    EXPECT_EQ(theirs().hullHealth, 0);
    EXPECT_FALSE(EventHandler::inBattle());
    EXPECT_EQ(theirs().mana, 11);  // the later event of the same tick still ran
    Add(EventType::DeployCrew, Owner::theirs, 0, 130, 0);
    Tick(240);
    EXPECT_EQ(theirs().mana, 11);  // no further tick runs
}

TEST_F(EventQueue, UnitsMoveByTheTimeSinceThePreviousTick) {
    const Point start = (*param.pirateRoutePointsOurs)[0];
    const int id = Spawn(Owner::ours, CxShared::PirateType::Sawman, start);
    Tick(1000);  // the first tick moves by 0 ms
    EXPECT_EQ(Unit(Owner::ours, id).position.x, start.x);
    EXPECT_EQ(Unit(Owner::ours, id).position.y, start.y);
    Tick(1500);
    EXPECT_NE(Unit(Owner::ours, id).position.y, start.y);
}

TEST(Distance, IsTheLengthTimesElevenHundred) {
    EXPECT_FLOAT_EQ(EventHandler::distance(Point(0, 0), Point(3, 4)), 5500.0f);
}

TEST_F(EventQueue, WeaponClassesSelectItemsByClassAndHealth) {
    const int tower = Place(Owner::ours, WeaponType::DefenceTower, 0, Point(1, 1));
    const int dead = Place(Owner::ours, WeaponType::SniperTower, 1, Point(2, 1));
    ours().item(dead).health = 0;
    const int cannon = Place(Owner::ours, WeaponType::Cannon, 0, Point(3, 1));
    EXPECT_EQ(EventHandler::getWeaponsOfClass(ours(), WeaponClass::Base), std::vector<int>{0});
    EXPECT_EQ(EventHandler::getWeaponsOfClass(ours(), WeaponClass::Tower), std::vector<int>{tower});
    EXPECT_EQ(EventHandler::getWeaponsOfClass(ours(), WeaponClass::DestroyedTowers), std::vector<int>{dead});
    // Neither towers nor the base: the cannon (empty slots would count too).
    EXPECT_EQ(EventHandler::getWeaponsOfClass(ours(), WeaponClass::NonTowerNonBase),
              std::vector<int>{cannon});
}

}  // namespace
}  // namespace Korvane::CxClient::Testing
