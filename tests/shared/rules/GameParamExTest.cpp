/*
 * Checks the lookups that turn the game configuration into answers for the rules: the arena for a
 * trophy count, trophy road prizes, chest amounts, card classes, and the conversion between prize
 * texts, reward entries and reward items. The tests take a fresh configuration and, where needed,
 * a profile from the fixture, change the few fields that matter and call the static functions
 * directly, so they share no state. Bad requests mostly end in a RuleError, while a kind missing
 * from the item list gives std::out_of_range. Tests that compare times need a fixed clock in scope
 * before the conversion.
 */
#include "shared/rules/GameParamEx.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "shared/model/config/GameParam.h"
#include "shared/model/profile/PlayerProfile.h"
#include "shared/net/records/RewardRecords.h"
#include "shared/rules/RuleError.h"
#include "tests/shared/rules/RulesFixture.h"

namespace Korvane::CxShared {
namespace {

using Testing::MakeGameParam;
using Testing::MakeProfile;

// Sets the lengths alone, because the arena walk needs nothing else.
std::vector<ArenaConfig> Arenas(std::initializer_list<int> lengths) {
    std::vector<ArenaConfig> arenas;
    for (int length : lengths) {
        ArenaConfig arena;
        arena.length = length;
        arenas.push_back(arena);
    }
    return arenas;
}

TEST(GameParamExArena, WalksTheRunningSumOfLengths) {
    const std::vector<ArenaConfig> arenas = Arenas({100, 200, 300});
    const struct {
        int trophy;
        int arena;
    } cases[] = {{-5, 0}, {0, 0}, {99, 0}, {100, 1}, {299, 1}, {300, 2}, {599, 2}, {600, 2}, {100000, 2}};
    for (const auto& c : cases) {
        EXPECT_EQ(GameParamEx::CalculateArena(arenas, c.trophy), c.arena) << c.trophy;
    }
    EXPECT_EQ(GameParamEx::CalculateArena(Arenas({100}), 5000), 0);
    // An empty list has no arena to return, so callers must be ready for -1 before using the
    // result as an index.
    EXPECT_EQ(GameParamEx::CalculateArena(std::vector<ArenaConfig>{}, 10), -1);

    GameParam param = MakeGameParam();
    EXPECT_EQ(GameParamEx::GetArena(param, 150).id, "Arena1");
    param.arenaConfig.reset();
    // The lookup by configuration throws when the list is absent, in contrast to the -1 above.
    EXPECT_THROW(GameParamEx::GetArena(param, 150), RuleError);
}

TEST(GameParamExArena, TrophyRoadPositions) {
    const GameParam param = MakeGameParam();
    const auto arenas = GameParamEx::Arenas(param);
    EXPECT_EQ(GameParamEx::CalculatePreviousArenasTrophy(param, 0), 0);
    EXPECT_EQ(GameParamEx::CalculatePreviousArenasTrophy(param, -3), 0);
    // Counts the arenas before the given one: 100 + 200 = 300.
    EXPECT_EQ(GameParamEx::CalculatePreviousArenasTrophy(param, 2), 300);
    // Index 3 is one past the last arena and stands for the end of the road, 600. Anything beyond
    // it is an error.
    EXPECT_EQ(GameParamEx::GetTrophyRoadArenaPosition(arenas, 3), 600);
    EXPECT_THROW(GameParamEx::GetTrophyRoadArenaPosition(arenas, 4), RuleError);
    // Positions are counted from the start of the whole road: arena 1 starts at 100 and its second
    // prize lies 150 further, which makes 250.
    EXPECT_EQ(GameParamEx::GetTrophyRoadPrizePosition(arenas, 1, 1), 250);
    EXPECT_EQ(GameParamEx::GetTrophyRoadPrizePosition(arenas, 2, 0), 400);
    EXPECT_THROW(GameParamEx::GetTrophyRoadPrizePosition(arenas, 1, 2), RuleError);
}

// The next prize is the first one beyond the last received position, and it can be claimed once
// maxTrophy has reached it.
TEST(GameParamExArena, NextAndClaimableTrophyRoadPrize) {
    const GameParam param = MakeGameParam();
    PlayerProfile profile = MakeProfile();

    // A new player skips the prize at position 0 of the first arena.
    profile.lastReceivedTrophyReward = 0;
    TrophyRoadPrizeAt next = GameParamEx::FindTrophyRoadNextPrize(param, profile);
    ASSERT_NE(next.prize, nullptr);
    EXPECT_EQ(next.position, 40);
    EXPECT_EQ(next.arena, 0);
    EXPECT_EQ(next.prize->Prize->Value, "100");

    // Past the end of the first arena the walk goes on in the next one.
    profile.lastReceivedTrophyReward = 80;
    next = GameParamEx::FindTrophyRoadNextPrize(param, profile);
    EXPECT_EQ(next.position, 150);
    EXPECT_EQ(next.arena, 1);

    profile.maxTrophy = 149;
    EXPECT_EQ(GameParamEx::FindTrophyRoadClaimablePrize(param, profile).prize, nullptr);
    // Reaching the position exactly is enough. Only maxTrophy changes between the two calls, so it
    // is the value that decides.
    profile.maxTrophy = 150;
    EXPECT_EQ(GameParamEx::FindTrophyRoadClaimablePrize(param, profile).position, 150);

    profile.lastReceivedTrophyReward = 500;  // the last prize
    profile.maxTrophy = 100000;
    next = GameParamEx::FindTrophyRoadClaimablePrize(param, profile);
    // Without a prize the position and arena are 0, which are also valid values, so callers have
    // to test the prize pointer first.
    EXPECT_EQ(next.prize, nullptr);
    EXPECT_EQ(next.position, 0);
    EXPECT_EQ(next.arena, 0);
}

// The step from arena to arena is the span divided by the number of arenas, without remainder: (60
// - 10) / 5 = 10 and (63 - 10) / 5 = 10. Both maxima give the same coins, and the fifth arena
// gives 50, not the maximum.
TEST(GameParamExChest, RewardGrowsWithTheArenaInWholeSteps) {
    GameParam param = MakeGameParam();
    param.arenaConfig = Array<ArenaConfig>{};
    for (int i = 0; i < 5; ++i) {
        ArenaConfig arena;
        arena.length = 100;
        param.arenaConfig->push_back(arena);
    }
    ChestConfig& bronze = (*param.chestConfigs)[0];
    PlayerProfile profile = MakeProfile();
    for (int maxCoin : {60, 63}) {
        bronze.minCoin = 10;
        bronze.maxCoin = maxCoin;
        for (int arena = 0; arena < 5; ++arena) {
            // Puts the player in the middle of the arena, away from its borders.
            profile.trophy = arena * 100 + 50;
            const RewardItem coins =
                GameParamEx::GetChestReward(param, profile, ChestType::Bronze, RewardType::Coin);
            EXPECT_EQ(coins.amount, 10 + 10 * arena) << maxCoin;
            EXPECT_EQ(coins.rewardType, RewardType::Coin);
        }
    }
    // Caught by hand because the message is checked too; FAIL() covers the case where nothing is
    // thrown.
    try {
        GameParamEx::GetChestReward(param, profile, ChestType::Bronze, RewardType::Card);
        FAIL();
    } catch (const RuleError& error) {
        EXPECT_STREQ(
            error.what(),
            "GetChestReward now only support coin and gem for reward type but you requested for Card");
    }
    EXPECT_THROW(GameParamEx::GetChestReward(param, profile, ChestType::CrownChest, RewardType::Gem),
                 RuleError);
    // The plain lookup reports a missing chest with a null pointer, while the functions built for
    // amounts and prices throw.
    EXPECT_EQ(GameParamEx::GetConfig(param, ChestType::CrownChest), nullptr);
    EXPECT_EQ(GameParamEx::GetChestPriceToUnlockOrBuy(param, ChestType::Giant), 5);
    EXPECT_THROW(GameParamEx::GetChestPriceToUnlockOrBuy(param, ChestType::CrownChest), RuleError);
    param.arenaConfig->clear();
    // The arena count is the divisor of the step, so an empty list has to be refused before the
    // calculation.
    EXPECT_THROW(GameParamEx::GetChestReward(param, profile, ChestType::Bronze, RewardType::Coin), RuleError);
}

TEST(GameParamExClasses, BaseKindsAreNoCards) {
    const GameParam param = MakeGameParam();
    EXPECT_FALSE(GameParamEx::MatchClass(param, WeaponType::None, ItemClass::Weapon));
    // Refused even though the class asked for is Base itself: the kind is ruled out before its
    // class counts.
    EXPECT_FALSE(GameParamEx::MatchClass(param, WeaponType::Base, ItemClass::Base));
    EXPECT_FALSE(GameParamEx::MatchClass(param, WeaponType::Cannon, ItemClass::All));  // All is not special
    EXPECT_TRUE(GameParamEx::MatchClass(param, WeaponType::Cannon, ItemClass::Weapon));
    EXPECT_FALSE(GameParamEx::MatchClass(param, WeaponType::Cannon, ItemClass::Tower));

    const std::array<ItemClass, 2> classes{ItemClass::Tower, ItemClass::Weapon};
    EXPECT_TRUE(GameParamEx::MatchClasses(param, WeaponType::Cannon, classes));
    // An empty list of classes matches nothing.
    EXPECT_FALSE(GameParamEx::MatchClasses(param, WeaponType::Cannon, {}));
    EXPECT_FALSE(GameParamEx::MatchClasses(param, WeaponType::BaseTower, classes));
    // None is not excluded here and reads the item list, which has no entry for it.
    EXPECT_THROW(GameParamEx::MatchClasses(param, WeaponType::None, classes), std::out_of_range);

    EXPECT_TRUE(GameParamEx::IsCard(WeaponType::Gatling, param));
    EXPECT_FALSE(GameParamEx::IsCard(WeaponType::BombHead, param));  // Unavailable
    EXPECT_FALSE(GameParamEx::IsCard(WeaponType::BaseTower, param));
    EXPECT_FALSE(GameParamEx::IsCard(WeaponType::None, param));

    const std::vector<WeaponType> second = GameParamEx::GetCardsToUnlock(param, 1);
    // Lists the kinds that unlock in the given arena alone; those of earlier arenas are not
    // repeated.
    EXPECT_EQ(second, std::vector<WeaponType>{WeaponType::Tesla});
    const std::vector<WeaponType> first = GameParamEx::GetCardsToUnlock(param, 0);
    EXPECT_EQ(first.size(), 40u - 2 /*Base kinds*/ - 2 /*Unavailable*/ - 2 /*later arenas*/);
    EXPECT_EQ(first.front(), WeaponType::Shutgun);
}

TEST(GameParamExPrize, CardAndChestTexts) {
    // The text is the kind, an underscore and the amount; what follows the amount is ignored.
    const auto card = GameParamEx::GetCardPrizeData(Prize{RewardType::Card, "36_4/anything after"});
    EXPECT_EQ(card.first, WeaponType::Gatling);
    EXPECT_EQ(card.second, 4);
    EXPECT_THROW(GameParamEx::GetCardPrizeData(Prize{RewardType::Card, "36"}), RuleError);
    EXPECT_THROW(GameParamEx::GetCardPrizeData(Prize{RewardType::Card, "36_x"}), RuleError);
    // The amount does not fit a 32-bit int, and that is reported as a RuleError like any other
    // malformed text.
    EXPECT_THROW(GameParamEx::GetCardPrizeData(Prize{RewardType::Card, "36_99999999999"}), RuleError);
    try {
        // The text would parse, so the error comes from the prize type.
        GameParamEx::GetCardPrizeData(Prize{RewardType::Coin, "36_4"});
        FAIL();
    } catch (const RuleError& error) {
        EXPECT_STREQ(error.what(),
                     "you ask to get card prize for prize that is not card its Coin with value \"36_4\"");
    }
    EXPECT_EQ(GameParamEx::GetChestPrizeData(Prize{RewardType::Chest, "5"}), ChestType::ChestShop_3);
    try {
        GameParamEx::GetChestPrizeData(Prize{RewardType::Gem, "5"});
        FAIL();
    } catch (const RuleError& error) {
        EXPECT_STREQ(error.what(),
                     "you ask to get card prize for prize that is not chest its Gem with value \"5\"");
    }

    // Blanks around the number and a sign are accepted. A card's amount is the part after the
    // underscore. A chest counts as one, since its number names the chest type: "0" still gives 1.
    const struct {
        Prize prize;
        int amount;
    } amounts[] = {{{RewardType::Coin, " 120 "}, 120}, {{RewardType::Gem, "-3"}, -3},
                   {{RewardType::Part, "7"}, 7},       {{RewardType::Key, "+2"}, 2},
                   {{RewardType::Card, "1_9"}, 9},     {{RewardType::Chest, "0"}, 1},
                   {{RewardType::BattlePass, ""}, 1}};
    for (const auto& c : amounts)
        EXPECT_EQ(GameParamEx::GetAmount(c.prize), c.amount) << *c.prize.Value;
}

TEST(GameParamExPrize, TranslationsBetweenPrizesEntriesAndItems) {
    // Must be alive before the first conversion, because GivenTime is taken from the clock at that
    // moment.
    Testing::FixedClock clock;
    const DateTime now = DateTime(2023, 11, 14, 22, 13, 20, DateTimeKind::Utc);

    const RewardEntry card =
        GameParamEx::Translate(Prize{RewardType::Card, "36_4"}, RewardReason::TrophyRoad, 2);
    EXPECT_EQ(card.RewardType, RewardType::Card);
    EXPECT_EQ(card.CardType, WeaponType::Gatling);
    EXPECT_EQ(card.Amount, 4);
    EXPECT_EQ(card.Reason, RewardReason::TrophyRoad);
    EXPECT_EQ(card.GivenArena, 2);
    EXPECT_EQ(card.RawData, "36_4");
    EXPECT_EQ(card.GivenTime, now);
    EXPECT_EQ(card.GivenTime.Kind(), DateTimeKind::Utc);

    const RewardEntry chest = GameParamEx::Translate(Prize{RewardType::Chest, "1"});
    EXPECT_EQ(chest.ChestType, ChestType::Giant);
    EXPECT_EQ(chest.Amount, 1);
    // Left out by the caller, the reason defaults to Chest.
    EXPECT_EQ(chest.Reason, RewardReason::Chest);
    // A part prize carries no amount in the entry, though its text has one.
    EXPECT_EQ(GameParamEx::Translate(Prize{RewardType::Part, "5"}).Amount, 0);
    EXPECT_EQ(GameParamEx::GetAmount(Prize{RewardType::Part, "5"}), 5);
    EXPECT_EQ(GameParamEx::Translate(Prize{RewardType::Key, "3"}).Amount, 3);

    // The id depends on the type: the kind for a card, the chest type for a chest and 0 for coins.
    const RewardItem item = GameParamEx::Translate(card);
    EXPECT_EQ(item.rewardType, RewardType::Card);
    EXPECT_EQ(item.id, 36);
    EXPECT_EQ(item.amount, 4);
    EXPECT_FALSE(item.isNew);
    EXPECT_EQ(GameParamEx::Translate(chest).id, 1);
    EXPECT_EQ(GameParamEx::Translate(GameParamEx::Translate(Prize{RewardType::Coin, "9"})).id, 0);

    RewardEntry entry;
    const struct {
        RewardType type;
        const char* value;
    } prizes[] = {{RewardType::Card, "36_4"}, {RewardType::Chest, "1"},     {RewardType::Coin, "4"},
                  {RewardType::Part, "4"},    {RewardType::BattlePass, ""}, {static_cast<RewardType>(9), ""}};
    // All the fields stay filled while the type changes, so each text shows which of them that
    // type reads: a card uses kind and amount, a chest its type, coins the amount.
    entry.CardType = WeaponType::Gatling;
    entry.ChestType = ChestType::Giant;
    entry.Amount = 4;
    for (const auto& p : prizes) {
        entry.RewardType = p.type;
        const Prize prize = GameParamEx::TranslateToPrize(entry);
        EXPECT_EQ(prize.Type, p.type);
        EXPECT_EQ(prize.Value, p.value);
    }

    // A package name as third argument, in place of an arena number, selects the overload that
    // returns an UnconsumedReward, which keeps the prize itself.
    const UnconsumedReward unconsumed =
        GameParamEx::Translate(Prize{RewardType::Gem, "8"}, RewardReason::DailyDeal, std::string("PACK"));
    EXPECT_EQ(unconsumed.PackageType, "PACK");
    EXPECT_EQ(unconsumed.Reason, RewardReason::DailyDeal);
    EXPECT_EQ(unconsumed.GivenTime, now);
    EXPECT_EQ(unconsumed.Prize->Value, "8");
}

}  // namespace
}  // namespace Korvane::CxShared
