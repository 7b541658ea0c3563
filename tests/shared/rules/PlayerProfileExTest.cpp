/*
 * Exercises the profile and piggy bank rules by building a fresh player record, calling the static
 * rule methods on it and comparing the changed fields, return values and error texts. The expected
 * numbers follow from the amounts set in MakeGameParam and MakeProfile, so changing the fixture
 * changes the answers here. OnResourceChange is shared by the whole process, so a test that adds a
 * handler must also remove it. Rules that depend on the time run under a FixedClock, with their
 * start times given relative to kNowMs.
 */
#include "shared/rules/PlayerProfileEx.h"

#include <gtest/gtest.h>

#include <array>
#include <stdexcept>
#include <vector>

#include "shared/model/config/GameParam.h"
#include "shared/model/profile/PlayerProfile.h"
#include "shared/rules/ProfilePiggyBankRules.h"
#include "shared/rules/RuleError.h"
#include "tests/shared/rules/RulesFixture.h"

namespace Korvane::CxShared {
namespace {

using Testing::MakeGameParam;
using Testing::MakeProfile;

// Collects the resource events raised while it lives.
class EventLog {
public:
    // The handler captures this, so the log must stay at one address. A copy would share id_ and
    // unregister the handler when it dies.
    EventLog() {
        id_ = PlayerProfileEx::OnResourceChange.Add(
            [this](const PlayerProfileEx::ResourcesEventData& data) { events.push_back(data); });
    }
    // Without this, a later balance change would write into a destroyed vector.
    ~EventLog() { PlayerProfileEx::OnResourceChange.Remove(id_); }
    // Holds copies in the order raised, so they can be read after the rule has returned.
    std::vector<PlayerProfileEx::ResourcesEventData> events;

private:
    int id_ = 0;
};

TEST(PlayerProfileExBalance, ChangesAndReportsWithTheReasons) {
    PlayerProfile profile = MakeProfile();
    EventLog log;
    // A change of zero leaves the 1000 coins alone and raises no event, even with a reason given.
    PlayerProfileEx::AddCoin(profile, 0, {"x"});
    EXPECT_EQ(profile.coin, 1000);
    EXPECT_TRUE(log.events.empty());

    // The event carries the signed change and the balance after it: 100 - 30 = 70.
    PlayerProfileEx::AddGem(profile, -30, {"Factory", "SkipCraftTime"});
    EXPECT_EQ(profile.gem, 70);
    // ASSERT ends the test here if the event is absent, before events[0] is read.
    ASSERT_EQ(log.events.size(), 1u);
    EXPECT_EQ(log.events[0].Hid, "PLAYER01");
    EXPECT_EQ(log.events[0].Type, RewardType::Gem);
    EXPECT_EQ(log.events[0].Amount, -30);
    EXPECT_EQ(log.events[0].AfterChangeAmount, 70);
    EXPECT_EQ(log.events[0].Data, (std::vector<std::string>{"Factory", "SkipCraftTime"}));

    // The balance is not checked and wraps like the other peers' 32-bit counters.
    profile.coin = 2147483647;
    PlayerProfileEx::AddCoin(profile, 1, {});
    // Written as a subtraction because 2147483648 does not fit an int, so it cannot simply be
    // negated as one.
    EXPECT_EQ(profile.coin, -2147483647 - 1);
    EXPECT_EQ(log.events.back().Type, RewardType::Coin);
}

TEST(PlayerProfileExBalance, AFailingHandlerNeverReachesTheCaller) {
    PlayerProfile profile = MakeProfile();
    const int id = PlayerProfileEx::OnResourceChange.Add(
        [](const PlayerProfileEx::ResourcesEventData&) { throw std::runtime_error("handler broke"); });
    // Capture has to start before the call, because the error is printed while AddCoin runs.
    testing::internal::CaptureStdout();
    EXPECT_NO_THROW(PlayerProfileEx::AddCoin(profile, 5, {"t"}));
    const std::string out = testing::internal::GetCapturedStdout();
    PlayerProfileEx::OnResourceChange.Remove(id);
    // The 5 coins stay added to the 1000 although the handler threw.
    EXPECT_EQ(profile.coin, 1005);
    EXPECT_EQ(out, "Calling resource event encountered error \"handler broke\"\n");
    // Also depends on earlier tests in the process having removed their handlers.
    EXPECT_FALSE(PlayerProfileEx::OnResourceChange.HasHandlers());
}

// The level is the index of the first threshold above the experience, or the number of thresholds
// if none is. For 19 that is 20 at index 1; for 20 it is 50 at index 2, since an equal threshold
// counts as reached.
TEST(PlayerProfileExLevel, FirstThresholdAboveTheExperience) {
    GameParam param = MakeGameParam();  // thresholds 0, 20, 50, 100
    const struct {
        int xp;
        int level;
    } cases[] = {{-1, 0}, {0, 1}, {19, 1}, {20, 2}, {49, 2}, {50, 3}, {99, 3}, {100, 4}, {1000000, 4}};
    for (const auto& c : cases)
        EXPECT_EQ(PlayerProfileEx::CalLevel(c.xp, param), c.level) << c.xp;
    PlayerProfile profile = MakeProfile();
    // MakeProfile has 30 xp, and 50 at index 2 is the first threshold above it.
    EXPECT_EQ(PlayerProfileEx::CalLevel(profile, param), 2);
    // With no thresholds the count is 0, so any experience gives level 0.
    param.requiredXPForLevels = std::vector<int>{};
    EXPECT_EQ(PlayerProfileEx::CalLevel(5, param), 0);
}

// AddItem neither merges nor overwrites: a second entry for a kind is refused and the list stays
// as it was.
TEST(PlayerProfileExUsage, OneEntryPerKind) {
    std::vector<WeaponStat> stats;
    PlayerProfileEx::AddItem(stats, WeaponStat{WeaponType::Cannon, 3});
    EXPECT_TRUE(PlayerProfileEx::ContainsKey(stats, WeaponType::Cannon));
    EXPECT_FALSE(PlayerProfileEx::ContainsKey(stats, WeaponType::Tesla));
    ASSERT_NE(PlayerProfileEx::Get(stats, WeaponType::Cannon), nullptr);
    EXPECT_EQ(PlayerProfileEx::Get(stats, WeaponType::Cannon)->usageCount, 3);
    EXPECT_EQ(PlayerProfileEx::Get(stats, WeaponType::Tesla), nullptr);
    try {
        PlayerProfileEx::AddItem(stats, WeaponStat{WeaponType::Cannon, 1});
        // Reached only if AddItem returns normally; FAIL leaves the test without throwing, so the
        // catch below does not see it.
        FAIL();
    } catch (const RuleError& error) {
        EXPECT_STREQ(error.what(), "WeaponStat list already has key Cannon");
    }
    EXPECT_EQ(stats.size(), 1u);
}

TEST(PlayerProfileExCards, ClassesDecksAndOwnership) {
    const GameParam param = MakeGameParam();
    PlayerProfile profile = MakeProfile();

    std::vector<WeaponType> all;
    // The profile owns seven items, but All leaves out Base and BaseTower, whose class is Base.
    // The other five keep the profile's order.
    for (const Item* item : PlayerProfileEx::GetSpecificClass(&*profile.items, ItemClass::All, param)) {
        all.push_back(item->weaponType);
    }
    EXPECT_EQ(all, (std::vector<WeaponType>{WeaponType::Shutgun, WeaponType::Cannon, WeaponType::FastFreeze,
                                            WeaponType::Gatling, WeaponType::DefenceTower}));
    // Tower is asked for first, so DefenceTower leads although it comes last in the All list.
    // Within a class the profile's order holds.
    const std::array<ItemClass, 2> classes{ItemClass::Tower, ItemClass::Weapon};
    std::vector<WeaponType> joined;
    for (const Item* item : PlayerProfileEx::GetSpecificClasses(&*profile.items, classes, param)) {
        joined.push_back(item->weaponType);
    }
    EXPECT_EQ(joined,
              (std::vector<WeaponType>{WeaponType::DefenceTower, WeaponType::Shutgun, WeaponType::Cannon,
                                       WeaponType::FastFreeze, WeaponType::Gatling}));
    EXPECT_TRUE(PlayerProfileEx::GetSpecificClass(nullptr, ItemClass::All, param).empty());

    // Comparing addresses shows that the stored deck itself is returned, so edits through the
    // reference reach the profile.
    EXPECT_EQ(&PlayerProfileEx::GetDeck(profile), &(*profile.decks)[0]);
    // Starts at a value that neither lookup yields, so both writes show: slot 1 for a hit, -1 for
    // a miss.
    int index = 7;
    EXPECT_TRUE(PlayerProfileEx::HasItemInDeck(profile, index, WeaponType::Cannon));
    EXPECT_EQ(index, 1);
    EXPECT_FALSE(PlayerProfileEx::HasItemInDeck(profile, index, WeaponType::Gatling));
    EXPECT_EQ(index, -1);
    // None is matched like any other type, so an empty slot counts as a hit.
    EXPECT_TRUE(PlayerProfileEx::HasItemInDeck((*profile.decks)[1], WeaponType::None));
    // There are three decks, so 3 is one past the last valid index.
    profile.selectedDeck = 3;
    EXPECT_THROW(PlayerProfileEx::GetDeck(profile), RuleError);
    EXPECT_THROW(PlayerProfileEx::HasItemInDeck(profile, WeaponType::Cannon), RuleError);

    Item* found = nullptr;
    EXPECT_TRUE(PlayerProfileEx::HasItemInItems(profile, found, WeaponType::FastFreeze));
    EXPECT_EQ(found->level, 3);
    // A miss also clears the pointer left by the earlier hit, so no stale item remains.
    EXPECT_FALSE(PlayerProfileEx::HasItemInItems(profile, found, WeaponType::Tesla));
    EXPECT_EQ(found, nullptr);
    EXPECT_EQ(&PlayerProfileEx::GetItem(profile, WeaponType::Cannon), &(*profile.items)[1]);
    try {
        // Where HasItemInItems reports a miss as false, GetItem throws, so callers must know that
        // the item is owned.
        PlayerProfileEx::GetItem(profile, WeaponType::Tesla);
        FAIL();
    } catch (const RuleError& error) {
        EXPECT_STREQ(error.what(), "this profile doesn't have item type Tesla in its items");
    }

    EXPECT_TRUE(PlayerProfileEx::HasUnconsumedReward(profile));
    profile.unconsumedRewards->clear();
    EXPECT_FALSE(PlayerProfileEx::HasUnconsumedReward(profile));
    // An empty list means no reward, but an absent list is an error.
    profile.unconsumedRewards.reset();
    EXPECT_THROW(PlayerProfileEx::HasUnconsumedReward(profile), RuleError);
}

TEST(PlayerProfileExBattlePass, LimitIsTheSmallerOfCrownsAndReleasedSteps) {
    // The limit rule takes no time argument, so the clock must be fixed before the first call and
    // stay alive until the last.
    Testing::FixedClock clock;
    GameParam param = MakeGameParam();  // steps of 10 crowns; 2 free + 1 per 6 h; one day in
    PlayerProfile profile = MakeProfile();
    // With 80 crowns all eight steps are paid for, so time decides: after 24 h it is 2 + 24 / 6 =
    // 6, after 5.9 h still 2. With 35 crowns only three steps are paid for, and crowns decide.
    const struct {
        int crowns;
        double hoursIntoSeason;
        int limit;
    } cases[] = {
        {9, 24, 0},
        {10, 24, 1},  // crowns exactly the first price count that step
        {35, 24, 3},
        {80, 24, 6},
        {80, 5.9, 2},
        {80, 6, 3},
        // the season repeats: 30 days and 1 hour in is 1 hour into the next season
        {80, 30 * 24 + 1, 2},
    };
    for (const auto& c : cases) {
        profile.battlePassData->Crown = c.crowns;
        param.battlePass->StartTime = Testing::kNowMs - c.hoursIntoSeason * 3600 * 1000;
        EXPECT_EQ(PlayerProfileEx::GetBattlePassLimit(profile, param), c.limit)
            << c.crowns << " " << c.hoursIntoSeason;
    }
    // A cooldown of zero is reported as a RuleError instead of yielding a limit.
    param.battlePass->PrizeCooldown = 0;
    EXPECT_THROW(PlayerProfileEx::GetBattlePassLimit(profile, param), RuleError);

    ProfileBattlePassData data;
    PlayerProfileEx::SetProgress(data, BattlePassLevel::Gold, 4);
    PlayerProfileEx::SetProgress(data, BattlePassLevel::Free, 2);
    // A level that is neither Free nor Gold is ignored on writing and reads as 0, so the 9 must
    // not show up in either field.
    PlayerProfileEx::SetProgress(data, static_cast<BattlePassLevel>(5), 9);
    EXPECT_EQ(data.ProgressGold, 4);
    EXPECT_EQ(data.ProgressFree, 2);
    EXPECT_EQ(PlayerProfileEx::GetProgress(data, BattlePassLevel::Gold), 4);
    EXPECT_EQ(PlayerProfileEx::GetProgress(data, static_cast<BattlePassLevel>(5)), 0);
}

TEST(PiggyBank, StoresPaysOutAndOpensOnItsCycle) {
    Testing::FixedClock clock;
    ProfilePiggyBank bank;
    PiggyBankConfig config;
    config.MultiplierCoin = 1.5f;
    config.CapacityCoin = 120;
    config.MultiplierGem = 2.0f;
    config.CapacityGem = 50;

    // Amounts of zero or less are dropped, so the bank stays empty and pays no prize.
    ProfilePiggyBankRules::AddCoin(bank, -5);
    ProfilePiggyBankRules::AddGem(bank, 0);
    EXPECT_EQ(bank.Coin, 0);
    EXPECT_TRUE(ProfilePiggyBankRules::CalculatePiggyBankReward(bank, config).empty());

    ProfilePiggyBankRules::AddCoin(bank, 10);
    // The multiplier is applied on reading, not on adding: 10 * 1.5 = 15.
    EXPECT_EQ(ProfilePiggyBankRules::GetStoreCoin(bank, config), 15);
    ProfilePiggyBankRules::AddCoin(bank, 90);
    // The total of 100 would give 150, which the capacity cuts to 120.
    EXPECT_EQ(ProfilePiggyBankRules::GetStoreCoin(bank, config), 120);
    const std::vector<Prize> coinsOnly = ProfilePiggyBankRules::CalculatePiggyBankReward(bank, config);
    ASSERT_EQ(coinsOnly.size(), 1u);
    EXPECT_EQ(coinsOnly[0].Type, RewardType::Coin);
    EXPECT_EQ(coinsOnly[0].Value, "120");
    // 3 * 2 = 6 stays under the capacity of 50. Coins come first in the result, and a currency
    // with nothing stored gets no entry.
    ProfilePiggyBankRules::AddGem(bank, 3);
    const std::vector<Prize> both = ProfilePiggyBankRules::CalculatePiggyBankReward(bank, config);
    ASSERT_EQ(both.size(), 2u);
    EXPECT_EQ(both[1].Type, RewardType::Gem);
    EXPECT_EQ(both[1].Value, "6");

    // Cycles of 1000 ms closed then 500 ms open, anchored 10 200 ms ago: 1200 ms into the cycle.
    config.Interval = 1000;
    config.ActiveDuration = 500;
    config.StartDrift = Testing::kNowMs - 10200;
    // A full cycle is 1500 ms, and 10200 - 6 * 1500 = 1200. That leaves 300 ms until the cycle
    // ends.
    EXPECT_DOUBLE_EQ(ProfilePiggyBankRules::TimePassed(bank, config), 1200);
    EXPECT_DOUBLE_EQ(ProfilePiggyBankRules::TimeToEnd(bank, config), 300);
    bank.LastBoughtTime = Testing::kNowMs - 5000;
    // Both conditions hold: 1200 is past the 1000 ms closed part, and the purchase is 5000 ms old.
    EXPECT_TRUE(ProfilePiggyBankRules::IsActive(bank, config));
    bank.LastBoughtTime = Testing::kNowMs - 999;  // within Interval of the purchase, whatever the cycle
    EXPECT_FALSE(ProfilePiggyBankRules::IsActive(bank, config));
    // Before the anchor the remainder keeps the dividend's sign.
    config.StartDrift = Testing::kNowMs + 200;
    EXPECT_DOUBLE_EQ(ProfilePiggyBankRules::TimePassed(bank, config), -200);
    // A purchase time of 0 is far older than Interval, so only the negative cycle position keeps
    // the bank closed.
    bank.LastBoughtTime = 0;
    EXPECT_FALSE(ProfilePiggyBankRules::IsActive(bank, config));
}

}  // namespace
}  // namespace Korvane::CxShared
