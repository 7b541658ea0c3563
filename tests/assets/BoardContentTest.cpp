// The battle board the numbers are measured on: unit routes, slot positions, squared ranges and
// radii, the pace of the three-minute battle, and the timings that must end before an item's
// slot is emptied.

#include <gtest/gtest.h>

#include <algorithm>

#include "tests/assets/ContentFiles.h"
#include "tests/assets/ContentRules.h"

namespace Korvane::CxShared::ContentTest {
namespace {

constexpr float kTickMs = 120.0f;
constexpr float kMargin = 2 * kTickMs;  // an event lands on the next tick at the latest

std::vector<Point> EnemyRoute() {
    std::vector<Point> out;
    for (const Point& p : *Param().pirateRoutePointsOurs)
        out.push_back(MirrorOnBoard(p));
    return out;
}

// Stop points of the unit classes (count - 1 - stopPoint) and the first point after which
// towers measure only along the ship.
constexpr int kStopPoints[] = {2, 3, 4};
constexpr int kAlongShipFrom = 3;

std::vector<Point> OurBoard(const std::vector<Point>& locations) {
    std::vector<Point> out;
    for (const Point& p : locations)
        out.push_back(LocationToBoard(true, p));
    return out;
}

std::vector<Point> EnemyBoard(const std::vector<Point>& locations) {
    std::vector<Point> out;
    for (const Point& p : locations)
        out.push_back(LocationToBoard(false, p));
    return out;
}

TEST(BoardContent, RoutesHaveEnoughPointsAndTheEnemysIsLeftToTheLogin) {
    const GameParam& param = Param();
    const auto& route = *param.pirateRoutePointsOurs;
    const int count = static_cast<int>(route.size());
    // Every unit needs stopPoint + 2 points; riders sprint after point 4 and fly girls slow down
    // after point 3, both before reaching their stops.
    EXPECT_GE(count, 4 + 2);
    EXPECT_GT(count - 1 - 2, 4);
    EXPECT_GT(count - 1 - 4, 3);
    // The login appends the mirror of every point of ours: a configured route would be doubled.
    ASSERT_TRUE(param.pirateRoutePointsTheirs.has_value());
    EXPECT_TRUE(param.pirateRoutePointsTheirs->empty());
}

TEST(BoardContent, RouteLeavesOurShipAndRunsAlongTheEnemyShipToItsBase) {
    const GameParam& param = Param();
    const auto& route = *param.pirateRoutePointsOurs;
    EXPECT_TRUE(OnOurHalf(route.front()));
    for (std::size_t i = 0; i < route.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_GE(route[i].x, -1.075f);
        EXPECT_LE(route[i].x, 13.925f);
        EXPECT_GE(route[i].y, 0.0375f);
        EXPECT_LE(route[i].y, 9.2875f);
        if (static_cast<int>(i) >= kAlongShipFrom) {
            EXPECT_FALSE(OnOurHalf(route[i]));
            // Units of ours pass the enemy towers towards smaller x ("ahead" and "passed").
            EXPECT_LT(route[i].x, route[i - 1].x);
        }
    }
    // Units fire at the last point of their route: the enemy base.
    const Point enemyBase = EnemyBoard(*param.shipSlotMap->basePoints)[0];
    EXPECT_LT(Distance(route.back(), enemyBase), 0.01f);
}

TEST(BoardContent, SlotMapHasEverySlotOnOurHalf) {
    const GameParam& param = Param();
    const ShipSlotMap& map = *param.shipSlotMap;
    EXPECT_EQ(map.basePoints->size(), 3u);  // the base and the two base towers
    EXPECT_EQ(map.towers->size(), 3u);      // tower targets 200, 300, 400
    const auto capacity = static_cast<std::size_t>(param.deckConfig->deckCapacity);
    EXPECT_GE(map.weaponsAndSystems->size(), capacity);  // one position per weapon a deck can hold
    EXPECT_GE(map.units->size(), capacity);
    for (const auto* points : {&map.basePoints, &map.units, &map.towers, &map.weaponsAndSystems}) {
        for (const Point& p : **points) {
            EXPECT_GE(p.x, 0.0f);
            EXPECT_LE(p.x, 60.0f);
            EXPECT_GE(p.y, 0.0f);
            EXPECT_LE(p.y, 18.5f);
        }
    }
    // Enemy units cross to our ship by the last tower slot and walk on towards our base; a
    // gorilla picks the tower with the highest slot index ahead of it, so that is the nearest.
    const auto towers = *map.towers;
    EXPECT_LT(towers[2].x, towers[1].x);
    EXPECT_LT(towers[1].x, towers[0].x);
}

TEST(BoardContent, BaseTowersReachEveryStopPointWithTheirSquaredRange) {
    // From point 3 on a tower measures only the x distance, squared, against its range.
    const GameParam& param = Param();
    const float range = param.GetItemConfig(WeaponType::BaseTower).range;
    const auto baseTowers = OurBoard(*param.shipSlotMap->basePoints);
    const auto route = EnemyRoute();
    for (int stop : kStopPoints) {
        const Point p = route[route.size() - 1 - static_cast<std::size_t>(stop)];
        for (std::size_t t = 1; t < baseTowers.size(); ++t) {
            const float dx = baseTowers[t].x - p.x;
            EXPECT_LT(dx * dx, range) << "stop point " << stop << ", base tower " << t;
        }
    }
}

TEST(BoardContent, EveryTowerKindCoversTheEnemyPathFromEverySlot) {
    const GameParam& param = Param();
    const auto slots = OurBoard(*param.shipSlotMap->towers);
    const auto route = EnemyRoute();
    for (WeaponType kind : Cards(param)) {
        const ItemConfig& c = param.GetItemConfig(kind);
        if (c.itemClass != ItemClass::Tower)
            continue;
        for (std::size_t s = 0; s < slots.size(); ++s) {
            int covered = 0;
            for (std::size_t i = kAlongShipFrom; i < route.size(); ++i) {
                const float dx = slots[s].x - route[i].x;
                if (dx * dx < c.range)
                    ++covered;
            }
            EXPECT_GE(covered, 1) << NameOf(kind) << " at slot " << s;
        }
    }
}

TEST(BoardContent, SquaredRadiiReachWhatTheyAreMeantFor) {
    const GameParam& param = Param();
    const auto slots = OurBoard(*param.shipSlotMap->towers);
    const auto route = EnemyRoute();
    // The tesla's squared radius reaches the enemy lane beside every tower slot.
    const float tesla = static_cast<float>(param.GetItemConfig(WeaponType::Tesla).targetRadius);
    for (std::size_t s = 0; s < slots.size(); ++s) {
        float nearest = 1e9f;
        for (std::size_t i = kAlongShipFrom; i < route.size(); ++i) {
            const float dx = route[i].x - slots[s].x;
            const float dy = route[i].y - slots[s].y;
            nearest = std::min(nearest, dx * dx + dy * dy);
        }
        EXPECT_LT(nearest, tesla) << "slot " << s;
    }
    // The bazooka's splash (squared, around the unit hit) is smaller than its squared reach.
    const ItemConfig& bazooka = param.GetItemConfig(WeaponType::BazookaTower);
    EXPECT_GT(bazooka.targetRadius, 0);
    EXPECT_LT(static_cast<float>(bazooka.targetRadius), bazooka.range);
    // The rocket launcher's radius is a plain distance: it reaches the neighbouring tower slot but
    // not the far one.
    const float rocket = static_cast<float>(param.GetItemConfig(WeaponType::RocketLauncher).targetRadius);
    EXPECT_LT(Distance(slots[0], slots[1]), rocket);
    EXPECT_LT(Distance(slots[1], slots[2]), rocket);
    EXPECT_GT(Distance(slots[0], slots[2]), rocket);
}

TEST(BoardContent, TimePaceIsAThreeMinuteBattleWithDoublePaceAndTieBreaker) {
    const GameParam& param = Param();
    const auto& pace = *param.timePace;
    ASSERT_GE(pace.size(), 4u);  // regular, double pace, and the two tie-breaker segments
    EXPECT_EQ(pace[0].startTime, 0);
    for (std::size_t i = 0; i < pace.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_GT(pace[i].timePaceInterval, 0);
        EXPECT_TRUE(ParseInt(pace[i].multiplier.value_or("")).has_value());
        if (i > 0) {
            EXPECT_GT(pace[i].startTime, pace[i - 1].startTime);
        }
    }
    // Segment 1 is the double pace: a shorter mana interval and the "2" badge.
    EXPECT_LT(pace[1].timePaceInterval, pace[0].timePaceInterval);
    EXPECT_EQ(pace[1].multiplier, "2");
    // The timer counts three minutes down; the tie-breaker begins when it shows 00:00.
    EXPECT_EQ(pace[pace.size() - 2].startTime, 180000);
    EXPECT_LE(pace.back().timePaceInterval, pace[pace.size() - 2].timePaceInterval);
    EXPECT_TRUE(param.extraConfigs->isSuddenDeathActivated);
}

TEST(BoardContent, DeckAndHandSizesFitTheBoard) {
    const DeckConfig& deck = *Param().deckConfig;
    // The third tutorial battle points at hand socket 4.
    EXPECT_GE(deck.cardsInHandCount, 5);
    EXPECT_GT(deck.deckCapacity, deck.cardsInHandCount);
}

// Every shot, freeze end, rocket and unit that an item schedules must run before the item's slot
// is emptied: the events name the item by its slot, and an emptied slot turns their target side
// round. The delays are those of the item's destruction (3000 ms unless stated).
TEST(BoardContent, ItemTimingsEndBeforeTheirSlotsAreEmptied) {
    const GameParam& param = Param();
    const auto weapons = OurBoard(*param.shipSlotMap->weaponsAndSystems);
    const auto targets = EnemyBoard(*param.shipSlotMap->towers);
    float longest = 0;
    for (const Point& w : weapons) {
        for (const Point& t : targets)
            longest = std::max(longest, Distance(w, t) * 1100.0f);
    }
    for (WeaponType kind : Cards(param)) {
        const ItemConfig& c = param.GetItemConfig(kind);
        SCOPED_TRACE(NameOf(kind));
        if (c.itemClass == ItemClass::TrainingCamp) {
            // The camp's removal is ordered at its last unit but one; the last follows one spacing later.
            EXPECT_LT(c.addChargeTime * 1000.0f, 3000.0f - kMargin);
            continue;
        }
        if (c.itemClass != ItemClass::Weapon)
            continue;
        const float travel = longest / c.bulletSpeed;
        switch (kind) {
            case WeaponType::FastFreeze:
                EXPECT_LT(travel + c.endurance * 1000.0f, 8000.0f - kMargin);
                break;
            case WeaponType::RocketLauncher:
                EXPECT_LT(c.addChargeTime * 1000.0f, 6000.0f - kMargin);
                break;
            case WeaponType::RainRocket:
                EXPECT_GE(c.shotsPerCharge, 1);
                EXPECT_LT(3000.0f + c.addChargeTime * 1000.0f * static_cast<float>(c.shotsPerCharge - 1),
                          5000.0f - kMargin);
                break;
            default:
                EXPECT_LT(travel, 3000.0f - kMargin);
        }
    }
}

}  // namespace
}  // namespace Korvane::CxShared::ContentTest
