// The seeded chest roll: a reference roll, the tutorial chests, and rolls from many seeds checked
// for the guarantees, pools and counts.

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "shared/model/config/GameParam.h"
#include "shared/model/profile/PlayerProfile.h"
#include "shared/random/Random.h"
#include "shared/rules/GameParamEx.h"
#include "shared/rules/PlayerProfileEx.h"
#include "shared/rules/RewardTools.h"
#include "shared/rules/RuleError.h"
#include "shared/serialization/Serializer.h"
#include "tests/shared/rules/RulesFixture.h"

namespace Korvane::CxShared {
namespace {

using Testing::MakeGameParam;
using Testing::MakeProfile;
using Testing::MakeTutorialSteps;

// The arguments follow the field order of RewardItem: type, id, amount, isNew. Coins and gems have
// no kind, so the expected lists below give them id 0.
RewardItem Reward(RewardType type, int id, int amount, bool isNew) {
    return RewardItem{type, id, amount, isNew};
}

// Comparing the JSON text checks the whole list at once, including the order of the rewards, and a
// failing test prints both lists in readable form.
std::string Text(const std::vector<RewardItem>& rewards) {
    return Serialization::Serializer::ToJson(rewards);
}

// The configuration and player of the reference roll.
struct ReferenceRoll {
    GameParam param;
    PlayerProfile profile;
    TutorialSteps steps = MakeTutorialSteps();

    // Builds the smallest world in which a roll can be followed by hand: four kinds, one arena,
    // one chest and one owned card. The fields are public so that a test can bend single values
    // after construction, as the weights test does.
    ReferenceRoll() {
        RequiredForUpgrade table;
        table.requiredCards =
            std::vector<int>{2, 4, 10, 20, 50, 100, 200, 400, 800, 1000, 2000, 3000, 5000, 10000};
        // The same table is stored four times, so the rarity of a kind makes no difference to its
        // thresholds. Entry 0 is the one read for Common kinds, which is why the weights test
        // edits that entry.
        param.requiredForUpgrade = std::vector<RequiredForUpgrade>(4, table);
        std::vector<ItemConfig> items(4);
        const RarityType rarities[] = {RarityType::Common, RarityType::Common, RarityType::Rare,
                                       RarityType::Epic};
        // A kind's position in this list is its WeaponType value, so the order of the rarities
        // matters: kinds 0 and 1 are Common, 2 is Rare and 3 is Epic.
        for (int i = 0; i < 4; ++i) {
            items[static_cast<std::size_t>(i)].itemClass = ItemClass::Weapon;
            items[static_cast<std::size_t>(i)].unlockLevel = 1;
            items[static_cast<std::size_t>(i)].rarityType = rarities[i];
        }
        param.items = items;
        ArenaConfig arena;
        arena.length = 100;
        param.arenaConfig = Array<ArenaConfig>{arena};
        ChestConfig chest;
        chest.chestType = ChestType::Bronze;
        chest.numCardType = 3;
        chest.totalCard = 20;
        // Equal bounds leave no room for growth with the arena, so the coins are 10 whatever the
        // trophies are. The gem bounds are not set, and the expected roll has no gem entry.
        chest.minCoin = chest.maxCoin = 10;
        // One of the three card slots is reserved for a Rare kind and gives 5 cards. That leaves
        // two slots and 15 of the 20 cards for the rest of the roll.
        chest.guarantee = std::vector<Guarantee>{Guarantee{RarityType::Rare, 1, 5}};
        param.chestConfigs = std::vector<ChestConfig>{chest};

        profile.trophy = 50;
        profile.currentTutorialStep = Testing::kStepAfter;
        // Owning this one kind is what makes its reward come out with isNew false, while the other
        // two rolled kinds are new.
        Item shutgun;
        shutgun.weaponType = WeaponType::Shutgun;
        shutgun.level = 1;
        shutgun.cardAmount = 5;
        profile.items = std::vector<Item>{shutgun};
    }
};

// Pins the exact outcome for seed 7, so a change to the order of draws, the weights or the amounts
// shows up here. The cards add up to totalCard: 5 for the Rare guarantee, 1 for a new kind in the
// free slot, and 20 - 5 - 1 = 14 for the last slot.
TEST(ChestRoll, ReproducesTheReferenceRoll) {
    ReferenceRoll example;
    Random random(7);
    const std::vector<RewardItem> rewards = RewardTools::GenerateChestRewards(
        ChestType::Bronze, random, example.profile, example.param, example.steps);
    const std::vector<RewardItem> expected{
        Reward(RewardType::Coin, 0, 10, false),
        Reward(RewardType::Card, static_cast<int>(WeaponType::FastFreeze), 5, true),
        Reward(RewardType::Card, static_cast<int>(WeaponType::Cannon), 1, true),
        Reward(RewardType::Card, static_cast<int>(WeaponType::Shutgun), 14, false),
    };
    EXPECT_EQ(Text(rewards), Text(expected));

    // Exactly four samples were drawn (the first Rare slot drew twice).
    Random reference(7);
    // The samples are written with six decimals, so the comparison below allows half a unit of the
    // last one, 5e-7.
    const double samples[] = {0.383220, 0.871256, 0.660939, 0.052262};
    for (double sample : samples)
        EXPECT_NEAR(reference.NextDouble(), sample, 5e-7);
    // Comparing the generator states proves the number of draws: after four samples the reference
    // must stand exactly where the roll stopped. One draw more or less would shift the results of
    // everything rolled later from the same generator.
    EXPECT_TRUE(random == reference);
}

// Checks the weight with which a kind enters a roll. It falls once the cards collected of that
// kind, those spent on levels included, exceed what the upgrade table asks for.
TEST(ChestRoll, WeightsFollowTheCollectedCards) {
    ReferenceRoll example;
    // Starts as true so that the first call has to write false for the owned kind. The next call
    // has to write true again for kind 1, which shows that the flag is set in both directions and
    // not just left alone.
    bool isNew = true;
    EXPECT_EQ(RewardTools::CalcNewCardCoefficient(0, isNew, example.profile, example.param), 1.0);
    EXPECT_FALSE(isNew);
    EXPECT_EQ(RewardTools::CalcNewCardCoefficient(1, isNew, example.profile, example.param), 1.0);
    EXPECT_TRUE(isNew);

    // This reference points into the profile, so the edits below are seen by the following calls
    // without storing the item back.
    Item& shutgun = (*example.profile.items)[0];
    shutgun.level = 3;  // 2 + 4 + 10 consumed so far
    shutgun.cardAmount = 4984;
    // The threshold itself still counts as needed: 16 spent cards plus 4984 in hand make 5000,
    // equal to entry 12 of the table, and the weight stays 1.
    EXPECT_EQ(RewardTools::CalcNewCardCoefficient(0, isNew, example.profile, example.param), 1.0);  // 5000
    shutgun.cardAmount = 4985;
    // One card more makes 5001, which is above 5000, so the weight drops. The expected value is
    // the float 0.01 widened to double; a double literal 0.01 would not compare equal.
    EXPECT_EQ(RewardTools::CalcNewCardCoefficient(0, isNew, example.profile, example.param),
              0.009999999776482582);
    // The second threshold is read only when the first did not decide.
    (*example.param.requiredForUpgrade)[0].requiredCards->at(12) = 100000;
    (*example.param.requiredForUpgrade)[0].requiredCards->at(13) = 300;
    // The same 5001 cards are now below the raised first threshold of 100000 but above the second
    // one of 300, which gives the smaller weight, the float 0.001 widened to double.
    EXPECT_EQ(RewardTools::CalcNewCardCoefficient(0, isNew, example.profile, example.param),
              0.0010000000474974513);

    (*example.param.items)[0].rarityType = RarityType::None;
    // A kind without a rarity gets weight 0, so it cannot be picked by weight.
    EXPECT_EQ(RewardTools::CalcNewCardCoefficient(0, isNew, example.profile, example.param), 0.0);
    shutgun.level = 20;  // beyond the table
    (*example.param.items)[0].rarityType = RarityType::Common;
    // The table has 14 entries, so summing the cards spent up to level 20 runs past its end. The
    // checked access turns that into std::out_of_range, not into a RuleError.
    EXPECT_THROW(RewardTools::CalcNewCardCoefficient(0, isNew, example.profile, example.param),
                 std::out_of_range);
}

// The cards of this chest are fixed by the tutorial step, not by the generator. Coins and gems
// still follow the chest configuration and the arena.
TEST(ChestRoll, FirstTutorialChestHasFixedCardsAndDrawsNothing) {
    Testing::FixedClock clock;
    const GameParam param = MakeGameParam();
    PlayerProfile profile = MakeProfile();
    const TutorialSteps steps = MakeTutorialSteps();
    profile.currentTutorialStep = Testing::kStepIntro;
    Random random(3);
    // A copy taken before the call, compared afterwards to show that the generator was not
    // advanced.
    const Random untouched = random;

    const std::vector<RewardItem> rewards =
        RewardTools::GenerateChestRewards(ChestType::Bronze, random, profile, param, steps);
    // Arena 1 of 3: coins 10 + 1 * (30 / 3), gems 0 + 1 * (3 / 3).
    const std::vector<RewardItem> expected{
        Reward(RewardType::Coin, 0, 20, false),
        Reward(RewardType::Gem, 0, 1, false),
        Reward(RewardType::Card, static_cast<int>(WeaponType::Gatling), 1, true),
        Reward(RewardType::Card, static_cast<int>(WeaponType::DefenceTower), 4, false),
        Reward(RewardType::Card, static_cast<int>(WeaponType::BaseCommonRider), 1, true),
    };
    EXPECT_EQ(Text(rewards), Text(expected));
    EXPECT_TRUE(random == untouched);
    // The roll writes to the profile here: the two new kinds land in the last two places of the
    // first deck. DefenceTower, which is not flagged new, is not put there.
    const std::vector<WeaponType>& deck = (*profile.decks)[0];
    ASSERT_EQ(deck.size(), 10u);
    EXPECT_EQ(deck[8], WeaponType::Gatling);
    EXPECT_EQ(deck[9], WeaponType::BaseCommonRider);
    // Unlike the second tutorial chest, this one leaves the step alone, so moving the tutorial on
    // is up to the caller.
    EXPECT_EQ(profile.currentTutorialStep, Testing::kStepIntro);
}

// The second fixed chest also changes the profile: both new kinds go to places 8 and 9 of the
// deck, and the tutorial moves two steps on from the chest click.
TEST(ChestRoll, SecondTutorialChestAdvancesPastItsChestClick) {
    const GameParam param = MakeGameParam();
    PlayerProfile profile = MakeProfile();
    const TutorialSteps steps = MakeTutorialSteps();
    profile.currentTutorialStep = Testing::kStepSecondChestClick;
    Random random(3);
    const std::vector<RewardItem> rewards =
        RewardTools::GenerateChestRewards(ChestType::Tutorial, random, profile, param, steps);
    const std::vector<RewardItem> expected{
        Reward(RewardType::Coin, 0, 5, false),
        Reward(RewardType::Card, static_cast<int>(WeaponType::Healer), 1, true),
        Reward(RewardType::Card, static_cast<int>(WeaponType::FreezeTower), 1, true),
        Reward(RewardType::Card, static_cast<int>(WeaponType::SniperTower), 4, false),
    };
    EXPECT_EQ(Text(rewards), Text(expected));
    EXPECT_EQ((*profile.decks)[0][8], WeaponType::Healer);
    EXPECT_EQ((*profile.decks)[0][9], WeaponType::FreezeTower);
    EXPECT_EQ(profile.currentTutorialStep, Testing::kStepSecondChestClick + 2);
}

// A mix of both ways of filling a chest: three cards are fixed by the step and the other slots are
// rolled. The rolled kinds depend on the seed, so the test checks rules that hold for each of 20
// seeds, not exact cards.
TEST(ChestRoll, ThirdTutorialChestRollsTheRemainingSlotsFreely) {
    const GameParam param = MakeGameParam();
    const TutorialSteps steps = MakeTutorialSteps();
    for (int seed = 0; seed < 20; ++seed) {
        // The profile is built anew for each seed, since a tutorial chest may change the deck or
        // the step of the record it is given.
        PlayerProfile profile = MakeProfile();
        profile.currentTutorialStep = Testing::kStepMiddle;
        Random random(seed);
        const std::vector<RewardItem> rewards =
            RewardTools::GenerateChestRewards(ChestType::Tutorial, random, profile, param, steps);
        // Coins, the three fixed cards, then numCardType 5 - 3 = 2 rolled cards.
        ASSERT_EQ(rewards.size(), 6u) << seed;
        EXPECT_EQ(rewards[1].id, static_cast<int>(WeaponType::Cannon));
        EXPECT_EQ(rewards[2].id, static_cast<int>(WeaponType::BazookaTower));
        EXPECT_EQ(rewards[3].id, static_cast<int>(WeaponType::FastFreeze));
        std::set<int> ids;
        for (std::size_t i = 1; i < rewards.size(); ++i)
            ids.insert(rewards[i].id);
        // Five different ids also mean that the rolled slots did not repeat one of the three fixed
        // kinds. Index 0 is skipped above because it holds the coins.
        EXPECT_EQ(ids.size(), 5u) << "a kind twice, seed " << seed;
        for (std::size_t i = 4; i < 6; ++i) {
            const RewardItem& card = rewards[i];
            // Neither slot is the last configured slot, so neither takes the rest of totalCard:
            // a new kind comes once, an owned kind with its share of 10 / 5 cards.
            const bool owned = PlayerProfileEx::HasItemInItems(profile, static_cast<WeaponType>(card.id));
            // Asking the profile after the roll still works because rolling does not add the cards
            // to the collection; that is a separate step, AddCardToProfile.
            EXPECT_EQ(card.isNew, !owned);
            const RarityType rarity =
                GameParamEx::GetConfig(param, static_cast<WeaponType>(card.id)).rarityType;
            // The share is 10 / 5 = 2 cards. A Common kind gets all of it; the other rarities get
            // a fraction rounded up, for example ceil(0.25 * 2) = 1 for Rare.
            const int expected = !owned ? 1 : rarity == RarityType::Common ? 2 : 1;
            EXPECT_EQ(card.amount, expected) << seed;
        }
        EXPECT_EQ(profile.currentTutorialStep, Testing::kStepMiddle);
    }
}

// Giant chest: Common x1 (10 cards), Epic x1 (2 cards), Rare x2 (12 cards), 5 kinds, 60 cards.
TEST(ChestRoll, SeededRollsKeepTheirGuaranteesPoolsAndCounts) {
    const GameParam param = [] {
        GameParam p = MakeGameParam();
        // The Rare entry stands at index 2 of the new list on purpose: a Rare guarantee of two
        // slots needs an entry at that position, as the last case of the error test shows.
        ChestConfig& giant = (*p.chestConfigs)[1];
        giant.guarantee =
            std::vector<Guarantee>{Guarantee{RarityType::Common, 1, 10}, Guarantee{RarityType::Epic, 1, 2},
                                   Guarantee{RarityType::Rare, 2, 12}};
        return p;
    }();
    const TutorialSteps steps = MakeTutorialSteps();
    const std::set<int> epicsOfArena1{static_cast<int>(WeaponType::HeavyFreeze),
                                      static_cast<int>(WeaponType::BubbleShield),
                                      static_cast<int>(WeaponType::FreezeTower)};
    for (int seed = 1; seed <= 40; ++seed) {
        PlayerProfile profile = MakeProfile();  // arena 1 of 3
        Random random(seed);
        const std::vector<RewardItem> rewards =
            RewardTools::GenerateChestRewards(ChestType::Giant, random, profile, param, steps);
        ASSERT_EQ(rewards.size(), 7u) << seed;
        EXPECT_EQ(rewards[0].amount, 50 + 1 * (150 / 3));
        // The division comes first and drops the remainder: 8 / 3 = 2, so the second arena gives 2
        // + 2 = 4 gems. Multiplying before dividing could give other amounts in later arenas.
        EXPECT_EQ(rewards[1].amount, 2 + 1 * (8 / 3));
        const RarityType slotRarity[] = {RarityType::Common, RarityType::Epic, RarityType::Rare,
                                         RarityType::Rare, RarityType::Common};
        // The Rare guarantee splits 12 cards over two slots, 6 each. The last slot takes the rest,
        // 60 - 10 - 2 - 6 - 6 = 36.
        const int slotAmount[] = {10, 2, 6, 6, 36};
        std::set<int> ids;
        int total = 0;
        for (int slot = 0; slot < 5; ++slot) {
            // Coins and gems come first, so card slot 0 is at index 2.
            const RewardItem& card = rewards[static_cast<std::size_t>(slot + 2)];
            EXPECT_EQ(card.rewardType, RewardType::Card);
            EXPECT_EQ(GameParamEx::GetConfig(param, static_cast<WeaponType>(card.id)).rarityType,
                      slotRarity[slot])
                << "seed " << seed << " slot " << slot;
            EXPECT_EQ(card.amount, slotAmount[slot]) << "seed " << seed << " slot " << slot;
            EXPECT_EQ(card.isNew,
                      !PlayerProfileEx::HasItemInItems(profile, static_cast<WeaponType>(card.id)));
            ids.insert(card.id);
            total += card.amount;
        }
        EXPECT_EQ(ids.size(), 5u) << seed;
        EXPECT_EQ(total, 60);
        EXPECT_EQ(epicsOfArena1.count(rewards[3].id), 1u) << "the Epic pool holds the unlocked Epic kinds";

        // The same seed on an equal record rolls the same chest.
        PlayerProfile twin = MakeProfile();
        // Both the generator and the record are new, because the result depends on both and a used
        // generator would continue its sequence.
        Random again(seed);
        EXPECT_EQ(Text(RewardTools::GenerateChestRewards(ChestType::Giant, again, twin, param, steps)),
                  Text(rewards));
    }

    // In the first arena the Epic guarantee is not rolled: Common, Rare, Rare, a free slot, then
    // the last slot's Common.
    for (int seed = 1; seed <= 40; ++seed) {
        PlayerProfile profile = MakeProfile();
        // 20 trophies lie in the first arena, where the coins stay at their minimum of 50.
        profile.trophy = 20;
        Random random(seed);
        const std::vector<RewardItem> rewards =
            RewardTools::GenerateChestRewards(ChestType::Giant, random, profile, param, steps);
        ASSERT_EQ(rewards.size(), 7u);
        EXPECT_EQ(rewards[0].amount, 50);
        // None marks the free slot, whose rarity is left open here and checked through its amount
        // below.
        const RarityType slotRarity[] = {RarityType::Common, RarityType::Rare, RarityType::Rare,
                                         RarityType::None, RarityType::Common};
        int total = 0;
        for (int slot = 0; slot < 5; ++slot) {
            const RewardItem& card = rewards[static_cast<std::size_t>(slot + 2)];
            const ItemConfig& config = GameParamEx::GetConfig(param, static_cast<WeaponType>(card.id));
            if (slotRarity[slot] != RarityType::None) {
                EXPECT_EQ(config.rarityType, slotRarity[slot]);
            }
            EXPECT_LE(config.unlockLevel, 1) << "only first-arena kinds drop in the first arena";
            // The sum is 60 for both outcomes of the free slot. A new kind gives 1 and leaves 60 -
            // 10 - 12 - 1 = 37 for the last slot; an owned Common kind gives 30 and leaves 8.
            total += card.amount;
        }
        // The free slot's share: 60 / (5 - 3) = 30 per free slot times the rarity's share, or 1 new.
        const RewardItem& free = rewards[5];
        const RarityType freeRarity =
            GameParamEx::GetConfig(param, static_cast<WeaponType>(free.id)).rarityType;
        const int freeAmount = free.isNew                         ? 1
                               : freeRarity == RarityType::Common ? 30
                               : freeRarity == RarityType::Rare   ? 8  // ceil(0.25 * 30) = 7.5 -> 8
                               : freeRarity == RarityType::Epic   ? 6
                                                                  : 2;  // ceil(0.05 * 30) = 1.5 -> 2
        EXPECT_EQ(free.amount, freeAmount) << seed;
        EXPECT_EQ(total, 60) << "the last slot takes what is left of totalCard";
    }
}

// Rolls the same seeds in the second arena (150 trophies) and in the third (350, past the start at
// 300), so the arena is the one difference between the two rolls.
TEST(ChestRoll, ALegendaryGuaranteeStartsInTheThirdArena) {
    GameParam param = MakeGameParam();
    ChestConfig& shop = (*param.chestConfigs)[3];
    shop.guarantee = std::vector<Guarantee>{Guarantee{RarityType::Legendary, 1, 1}};
    const TutorialSteps steps = MakeTutorialSteps();
    int legendaryFirst = 0;
    for (int seed = 1; seed <= 40; ++seed) {
        for (int trophy : {150, 350}) {
            PlayerProfile profile = MakeProfile();
            profile.trophy = trophy;
            Random random(seed);
            const std::vector<RewardItem> rewards =
                RewardTools::GenerateChestRewards(ChestType::ChestShop_1, random, profile, param, steps);
            const RarityType first =
                GameParamEx::GetConfig(param, static_cast<WeaponType>(rewards[1].id)).rarityType;
            if (trophy == 350) {
                EXPECT_EQ(first, RarityType::Legendary) << seed;
                EXPECT_EQ(rewards[1].amount, 1);
            } else if (first == RarityType::Legendary) {
                ++legendaryFirst;
            }
        }
    }
    // In the second arena the first slot is a free one: Legendary kinds come up by weight only.
    EXPECT_LT(legendaryFirst, 10);
}

TEST(ChestRoll, ZeroAmountsAreDroppedAndAtLeastOneCardIsGiven) {
    GameParam param = MakeGameParam();
    ChestConfig& bronze = (*param.chestConfigs)[0];
    bronze.minCoin = bronze.maxCoin = 0;
    bronze.minGem = bronze.maxGem = 0;
    bronze.totalCard = 2;  // fewer cards than slots: the last slot still gives one
    PlayerProfile profile = MakeProfile();
    Random random(11);
    const std::vector<RewardItem> rewards =
        RewardTools::GenerateChestRewards(ChestType::Bronze, random, profile, param, MakeTutorialSteps());
    ASSERT_EQ(rewards.size(), 3u);
    for (const RewardItem& reward : rewards) {
        EXPECT_EQ(reward.rewardType, RewardType::Card);
        EXPECT_GE(reward.amount, 1);
    }
    // The first two slots give at least one card each, which uses up both cards of totalCard. The
    // last slot would be left with nothing and is raised to 1, so the chest gives more than its
    // configured total.
    EXPECT_EQ(rewards[2].amount, 1);
}

// Each block builds its own configuration, profile and generator, so no case sees the changes of
// another. Where the generator is compared with a copy, the error must come before the first draw.
TEST(ChestRoll, ConfigurationsThatCannotBeRolledAreErrors) {
    const TutorialSteps steps = MakeTutorialSteps();
    {
        // No configuration: nothing is drawn.
        GameParam param = MakeGameParam();
        PlayerProfile profile = MakeProfile();
        Random random(1);
        const Random untouched = random;
        EXPECT_THROW(RewardTools::GenerateChestRewards(ChestType::CrownChest, random, profile, param, steps),
                     RuleError);
        EXPECT_TRUE(random == untouched);
    }
    {
        // A Legendary guarantee in the third arena with no Legendary kind: an empty pool.
        GameParam param = MakeGameParam();
        for (ItemConfig& item : *param.items) {
            if (item.rarityType == RarityType::Legendary)
                item.rarityType = RarityType::Rare;
        }
        (*param.chestConfigs)[0].guarantee = std::vector<Guarantee>{Guarantee{RarityType::Legendary, 1, 1}};
        PlayerProfile profile = MakeProfile();
        // 500 trophies reach the third arena; in an earlier one the Legendary guarantee would not
        // be applied and the empty pool would not be met.
        profile.trophy = 500;
        Random random(1);
        EXPECT_THROW(RewardTools::GenerateChestRewards(ChestType::Bronze, random, profile, param, steps),
                     RuleError);
    }
    {
        // A Rare guarantee where every kind is Common: the pool can never fill the slot; the roll stops.
        GameParam param = MakeGameParam();
        // Without a stop, drawing again until a Rare kind comes up would never end here, so the
        // outcome to keep is an error and not a hang.
        for (ItemConfig& item : *param.items)
            item.rarityType = RarityType::Common;
        PlayerProfile profile = MakeProfile();
        Random random(1);
        EXPECT_THROW(RewardTools::GenerateChestRewards(ChestType::Bronze, random, profile, param, steps),
                     RuleError);
    }
    {
        // Two Rare slots need the guarantee entry at the position of Rare (2); the list has one entry.
        GameParam param = MakeGameParam();
        (*param.chestConfigs)[0].guarantee = std::vector<Guarantee>{Guarantee{RarityType::Rare, 2, 6}};
        PlayerProfile profile = MakeProfile();
        Random random(1);
        const Random untouched = random;
        EXPECT_THROW(RewardTools::GenerateChestRewards(ChestType::Bronze, random, profile, param, steps),
                     RuleError);
        EXPECT_TRUE(random == untouched);
    }
}

// Covers both paths: an owned kind has its count raised, from 3 to 7 for Cannon, and an unowned
// kind gets a new entry in the collection.
TEST(ChestRoll, AddingCardsToTheCollection) {
    const GameParam param = MakeGameParam();
    PlayerProfile profile = MakeProfile();
    RewardTools::AddCardToProfile(WeaponType::Cannon, 4, profile, param);
    EXPECT_EQ(PlayerProfileEx::GetItem(profile, WeaponType::Cannon).cardAmount, 7);

    // The level a new entry starts with depends on the kind; HeavyFreeze, an Epic kind in this
    // configuration, starts at 6.
    const struct {
        WeaponType type;
        int level;
    } fresh[] = {{WeaponType::HeavyFreeze, 6},
                 {WeaponType::SniperTower, 3},
                 {WeaponType::Decharger, 9},
                 {WeaponType::Repair, 1}};
    for (const auto& c : fresh) {
        RewardTools::AddCardToProfile(c.type, 1, profile, param);
        // Looked up again after each addition, since appending to the collection can move its
        // items and leave an older reference dangling.
        const Item& item = PlayerProfileEx::GetItem(profile, c.type);
        EXPECT_EQ(item.level, c.level);
        // The first card is used up by creating the entry, so adding one card leaves 0 towards the
        // next level.
        EXPECT_EQ(item.cardAmount, 0);
        EXPECT_EQ(item.health, 1.0f);
    }
    // New entries go to the end, so the collection keeps the order in which kinds were obtained.
    EXPECT_EQ(profile.items->back().weaponType, WeaponType::Repair);
    EXPECT_THROW(RewardTools::AddCardToProfile(static_cast<WeaponType>(70), 1, profile, param),
                 std::out_of_range);
}

}  // namespace
}  // namespace Korvane::CxShared
