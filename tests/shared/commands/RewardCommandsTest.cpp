/*
 * Checks the path of a reward from grant to credit. A purchase, trophy road step, battle pass step
 * or daily task appends an entry to the profile's unconsumedRewards, and ConsumeReward later takes
 * the oldest entry of a type off that list and credits it. The AndConsume commands do both in one
 * call, except that a chest prize is handed back without entering the list. Expected profiles are
 * copies edited by hand and compared as JSON. Their entries are stamped with UtcNow(), so the
 * test's and the command's clock readings must serialize alike.
 */
#include "shared/commands/RewardCommands.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shared/random/Random.h"
#include "shared/rules/GameParamEx.h"
#include "shared/rules/PlayerProfileEx.h"
#include "shared/rules/RewardTools.h"
#include "shared/rules/UtcNow.h"
#include "shared/serialization/Serializer.h"
#include "tests/shared/commands/CommandTestSupport.h"

namespace Korvane::CxShared {
namespace {

using Serialization::Serializer;
using Testing::CommandWorld;
using Testing::ExpectMalformed;
using Testing::ExpectRefused;
using Testing::Json;

// Comparing entries as JSON covers every serialized field at once, the time stamps included.
std::string EntryJson(const RewardEntry& entry) {
    return Serializer::ToJson(entry);
}

// The reason lists of the resource events raised while it lives.
class Reasons {
public:
    // The handler captures this, so an instance must stay where it was built: a copy would not
    // receive events, and its destructor would unregister the original's handler.
    Reasons() {
        id_ = PlayerProfileEx::OnResourceChange.Add(
            [this](const PlayerProfileEx::ResourcesEventData& data) { lists.push_back(data.Data); });
    }
    // OnResourceChange outlives the test's local objects; without the removal a later event would
    // write into a destroyed list.
    ~Reasons() { PlayerProfileEx::OnResourceChange.Remove(id_); }
    std::vector<std::vector<std::string>> lists;

private:
    // The handle returned by Add, kept because Remove needs it.
    int id_ = 0;
};

// Builds the entry a configured reward should turn into. The fields are copied one by one, with
// the given reason and the current time, and ClaimedTime keeps its default because the entry has
// not been consumed yet.
RewardEntry Granted(const RewardEntry& configured, RewardReason reason) {
    RewardEntry entry;
    entry.Reason = reason;
    entry.RewardType = configured.RewardType;
    entry.CardType = configured.CardType;
    entry.ChestType = configured.ChestType;
    entry.GivenArena = configured.GivenArena;
    entry.Duration = configured.Duration;
    entry.RawData = configured.RawData;
    entry.Amount = configured.Amount;
    entry.GivenTime = UtcNow();
    return entry;
}

// Takes its argument by value, so the caller's entry stays unclaimed and can still be used in
// other comparisons.
RewardEntry Claimed(RewardEntry entry) {
    entry.ClaimedTime = UtcNow();
    return entry;
}

TEST(AddRewardToProfile, GrantsAPackageAsUnconsumedRewards) {
    CommandWorld world;
    const ShopItem& pack = (*world.store.ShopItem)[2];  // CARD_PACK, coins
    PlayerProfile expected = world.profile;
    // One entry per reward of the pack, in the pack's order, behind those already in the list.
    for (const RewardEntry& reward : *pack.RewardEntry) {
        expected.unconsumedRewards->push_back(Granted(reward, RewardReason::PurchaseByInGameCurrency));
    }
    const CommandResponse response = world.Call("AddRewardToProfile", R"({"packageType":"CARD_PACK"})");
    EXPECT_EQ(response.Status, CommandStatusCode::Succeeded);
    ASSERT_NE(response.ContentAs<std::string>(), nullptr);
    EXPECT_EQ(*response.ContentAs<std::string>(), "CARD_PACK");
    EXPECT_EQ(Json(world.profile), Json(expected));
    // Positions 0 to 2 hold the coins, cards and chest that other tests consume, so position 3 is
    // the pack's first entry. Its RawData must arrive unchanged.
    EXPECT_EQ((*world.profile.unconsumedRewards)[3].RawData, "1_10");

    // Without a list the record gets one; a package outside the game currencies is NotDefined.
    world.profile.unconsumedRewards.reset();
    // The key is spelled with a capital P here and a small one above, and both are read. The
    // package name itself is case-sensitive: deal_coin is refused further down.
    EXPECT_EQ(world.Call("AddRewardToProfile", R"({"PackageType":"REAL_PACK"})").Status,
              CommandStatusCode::Succeeded);
    ASSERT_EQ(world.profile.unconsumedRewards->size(), 1u);
    EXPECT_EQ(world.profile.unconsumedRewards->front().Reason, RewardReason::NotDefined);
    EXPECT_EQ(world.profile.unconsumedRewards->front().RewardType, RewardType::Gem);
}

TEST(AddRewardToProfile, ADailyDealIsGrantedOnce) {
    CommandWorld world;
    (*world.profile.dailyDeals)[0].Currency = ShopCurrency::RealMoney;
    PlayerProfile expected = world.profile;
    ShopItem& deal = (*expected.dailyDeals)[0];
    // A price of -1 marks the deal as bought. The mark is set on the player's own copy of the
    // deal, and it is what makes the second call fail.
    deal.Price = -1;
    // The deal now costs real money, yet its reason is DailyDeal. A catalogue package sold that
    // way gets NotDefined, so being a daily deal takes precedence over the currency.
    expected.unconsumedRewards->push_back(Granted((*deal.RewardEntry)[0], RewardReason::DailyDeal));
    EXPECT_EQ(world.Call("AddRewardToProfile", R"({"packageType":"DEAL_COIN"})").Status,
              CommandStatusCode::Succeeded);
    EXPECT_EQ(Json(world.profile), Json(expected));

    const std::string before = Json(world.profile);
    // The refusal still returns the package name as its content, and neither a second entry nor a
    // new price is written.
    const CommandResponse again = world.Call("AddRewardToProfile", R"({"packageType":"DEAL_COIN"})");
    EXPECT_EQ(again.Status, CommandStatusCode::Invalid);
    EXPECT_EQ(*again.ContentAs<std::string>(), "DEAL_COIN");
    EXPECT_EQ(Json(world.profile), before);
}

TEST(AddRewardToProfile, RefusesPackagesThatAreNotThere) {
    CommandWorld world;
    // A deal of the shared catalogue is no player's own deal: it is never marked bought.
    for (const char* content : {R"({"packageType":"NOPE"})", R"({"packageType":null})", "{}",
                                R"({"packageType":"CATALOGUE_DEAL"})", R"({"packageType":"deal_coin"})"}) {
        // A null or absent name parses well and then matches no package, hence Invalid. The
        // contents in the later loop have the wrong JSON type and never get as far as a lookup.
        ExpectRefused(world, "AddRewardToProfile", content, CommandStatusCode::Invalid);
    }
    EXPECT_EQ(*world.Call("AddRewardToProfile", R"({"packageType":"NOPE"})").ContentAs<std::string>(),
              "NOPE");
    for (const char* content : {"{", "3", R"({"packageType":5})", "\"COIN_PACK\""}) {
        ExpectMalformed(world, "AddRewardToProfile", content);
    }
}

TEST(TrophyRoadAndConsume, AppendsThePrizeAndConsumesTheOldestOfItsType) {
    CommandWorld world;
    // The field stores the trophy count of the last prize taken, not a position in the list: it
    // goes from 0 to 40, then 80, then 150.
    world.profile.lastReceivedTrophyReward = 0;  // next: 100 coins at 40
    Reasons reasons;
    PlayerProfile expected = world.profile;
    RewardEntry prize = GameParamEx::Translate(Prize{RewardType::Coin, "100"}, RewardReason::TrophyRoad, 0);
    // Copied before the erase, since the response is later compared with it.
    const RewardEntry older = (*expected.unconsumedRewards)[0];  // 50 coins
    expected.unconsumedRewards->erase(expected.unconsumedRewards->begin());
    expected.unconsumedRewards->push_back(prize);
    // The credit is 50, not 100: the 50 coins already waiting are older than the new prize, which
    // stays in the list for a later claim.
    expected.coin += 50;
    expected.lastReceivedTrophyReward = 40;

    const CommandResponse response = world.Call("AddTrophyRoadRewardToProfileAndConsume", "null");
    EXPECT_EQ(response.Status, CommandStatusCode::Succeeded);
    ASSERT_NE(response.ContentAs<RewardEntry>(), nullptr);
    EXPECT_EQ(EntryJson(*response.ContentAs<RewardEntry>()), EntryJson(Claimed(older)));
    EXPECT_EQ(Json(world.profile), Json(expected));
    // Only the credit raises an event; appending the prize raises none.
    ASSERT_EQ(reasons.lists.size(), 1u);
    EXPECT_EQ(reasons.lists[0], (std::vector<std::string>{"ConsumeReward", "Battle"}));

    // The next prize is 3 Cannon cards: the older 5-card entry is consumed.
    EXPECT_EQ(world.Call("AddTrophyRoadRewardToProfileAndConsume", "null").Status,
              CommandStatusCode::Succeeded);
    // Cannon starts with 3 cards and gains the waiting 5. Consuming the new prize instead would
    // have given 6.
    EXPECT_EQ(PlayerProfileEx::GetItem(world.profile, WeaponType::Cannon).cardAmount, 3 + 5);
    EXPECT_EQ(world.profile.unconsumedRewards->back().Amount, 3);
    EXPECT_EQ(world.profile.lastReceivedTrophyReward, 80);
}

TEST(TrophyRoadAndConsume, AChestPrizeIsReturnedNotAdded) {
    CommandWorld world;
    world.profile.lastReceivedTrophyReward = 80;  // next: a Bronze chest at 100 + 50
    PlayerProfile expected = world.profile;
    // The progress is the only expected change: the list must not gain the chest, which exists
    // only in the response.
    expected.lastReceivedTrophyReward = 150;
    const CommandResponse response = world.Call("AddTrophyRoadRewardToProfileAndConsume", "null");
    EXPECT_EQ(response.Status, CommandStatusCode::Succeeded);
    const RewardEntry& chest = *response.ContentAs<RewardEntry>();
    EXPECT_EQ(chest.RewardType, RewardType::Chest);
    EXPECT_EQ(chest.ChestType, ChestType::Bronze);
    EXPECT_EQ(chest.Reason, RewardReason::TrophyRoad);
    EXPECT_EQ(chest.GivenArena, 1);
    EXPECT_EQ(Json(world.profile), Json(expected));

    // One trophy short of the next prize. The record is at 150 by now, so 250 is the next
    // threshold, and both commands must report it as not there yet.
    world.profile.maxTrophy = 249;  // the next prize is at 250
    ExpectRefused(world, "AddTrophyRoadRewardToProfileAndConsume", "null", CommandStatusCode::NotExist);
    ExpectRefused(world, "AddTrophyRoadRewardToProfile", "null", CommandStatusCode::NotExist);
}

TEST(TrophyRoad, TheSupersededCommandAppendsEveryPrize) {
    CommandWorld world;
    // The same starting point as in the chest test above, so the two commands differ only in where
    // the chest ends up: here it is added to the list as well as returned.
    world.profile.lastReceivedTrophyReward = 80;
    PlayerProfile expected = world.profile;
    const RewardEntry chest =
        GameParamEx::Translate(Prize{RewardType::Chest, "0"}, RewardReason::TrophyRoad, 1);
    expected.unconsumedRewards->push_back(chest);
    expected.lastReceivedTrophyReward = 150;
    const CommandResponse response = world.Call("AddTrophyRoadRewardToProfile", "null");
    EXPECT_EQ(response.Status, CommandStatusCode::Succeeded);
    // The returned entry is the new prize itself, without a claim time, because nothing is
    // consumed.
    EXPECT_EQ(EntryJson(*response.ContentAs<RewardEntry>()), EntryJson(chest));
    EXPECT_EQ(Json(world.profile), Json(expected));
}

TEST(BattlePassAndConsume, ClaimsTheTracksNextPrize) {
    CommandWorld world;  // 35 crowns: 3 steps; Free level; no progress
    PlayerProfile expected = world.profile;
    const RewardEntry older = (*expected.unconsumedRewards)[0];
    expected.unconsumedRewards->erase(expected.unconsumedRewards->begin());
    expected.unconsumedRewards->push_back(
        GameParamEx::Translate(Prize{RewardType::Coin, "50"}, RewardReason::BattlePass, 1));
    // The waiting entry and the new prize are both worth 50 coins, so the total cannot show which
    // was consumed. The response and the entries left in the list can: the older one must be gone.
    expected.coin += 50;
    expected.battlePassData->ProgressFree = 1;
    const CommandResponse response = world.Call("AddBattlePassRewardToProfileAndConsume", "0");
    EXPECT_EQ(response.Status, CommandStatusCode::Succeeded);
    EXPECT_EQ(EntryJson(*response.ContentAs<RewardEntry>()), EntryJson(Claimed(older)));
    EXPECT_EQ(Json(world.profile), Json(expected));

    // Step 1 of the Free track is a chest: returned, not added; the progress still moves on.
    expected.battlePassData->ProgressFree = 2;
    // The track may be given by number, as above, or by name.
    const CommandResponse chest = world.Call("AddBattlePassRewardToProfileAndConsume", "\"Free\"");
    EXPECT_EQ(chest.Status, CommandStatusCode::Succeeded);
    EXPECT_EQ(chest.ContentAs<RewardEntry>()->ChestType, ChestType::Bronze);
    EXPECT_EQ(chest.ContentAs<RewardEntry>()->Reason, RewardReason::BattlePass);
    EXPECT_EQ(Json(world.profile), Json(expected));

    // The third claim uses up the steps that 35 crowns open, so the next one on this track finds
    // nothing.
    EXPECT_EQ(world.Call("AddBattlePassRewardToProfileAndConsume", "0").Status, CommandStatusCode::Succeeded);
    ExpectRefused(world, "AddBattlePassRewardToProfileAndConsume", "0",
                  CommandStatusCode::NotExist);  // 3 of 3
    ExpectRefused(world, "AddBattlePassRewardToProfileAndConsume", "1",
                  CommandStatusCode::NotExist);  // not Gold
    // Each track counts its own progress: three claims on the Free track leave the Gold track at
    // 0, and raising the level is enough to open it.
    world.profile.battlePassData->Level = BattlePassLevel::Gold;
    EXPECT_EQ(world.Call("AddBattlePassRewardToProfileAndConsume", "1").Status, CommandStatusCode::Succeeded);
    EXPECT_EQ(world.profile.battlePassData->ProgressGold, 1);

    // A level above Gold has nothing to claim (5), even for a Gold player with steps left.
    for (const char* content : {"2", "2147483647"}) {
        ExpectRefused(world, "AddBattlePassRewardToProfileAndConsume", content, CommandStatusCode::NotExist);
        ExpectRefused(world, "AddBattlePassRewardToProfile", content, CommandStatusCode::NotExist);
    }
    // Numbers below the first level are Invalid, while those above Gold are NotExist. Both loops
    // pair a value next to the valid range with the extreme of a 32-bit integer.
    for (const char* content : {"-1", "-2147483648"}) {
        ExpectRefused(world, "AddBattlePassRewardToProfileAndConsume", content, CommandStatusCode::Invalid);
        ExpectRefused(world, "AddBattlePassRewardToProfile", content, CommandStatusCode::Invalid);
    }
    // Without battle pass data even the Free track is Invalid, which differs from having no steps
    // left.
    world.profile.battlePassData.reset();
    ExpectRefused(world, "AddBattlePassRewardToProfileAndConsume", "0", CommandStatusCode::Invalid);
    // An unknown name cannot be read as a level at all, whereas an unknown number can and is
    // refused later.
    for (const char* content : {"\"Platinum\"", "null", "{}"}) {
        ExpectMalformed(world, "AddBattlePassRewardToProfileAndConsume", content);
    }
}

TEST(BattlePass, TheSupersededCommandAppendsThePrize) {
    CommandWorld world;
    // Needed for the claim below: a player on the Free level gets NotExist for track 1.
    world.profile.battlePassData->Level = BattlePassLevel::Gold;
    PlayerProfile expected = world.profile;
    const RewardEntry gems = GameParamEx::Translate(Prize{RewardType::Gem, "5"}, RewardReason::BattlePass, 1);
    // The gems only wait in the list; the gem count stays as it was until they are consumed.
    expected.unconsumedRewards->push_back(gems);
    expected.battlePassData->ProgressGold = 1;
    const CommandResponse response = world.Call("AddBattlePassRewardToProfile", "1");
    EXPECT_EQ(response.Status, CommandStatusCode::Succeeded);
    EXPECT_EQ(EntryJson(*response.ContentAs<RewardEntry>()), EntryJson(gems));
    EXPECT_EQ(Json(world.profile), Json(expected));
}

TEST(AddDailyTaskRewardToProfile, GrantsAClaimableTasksPrize) {
    CommandWorld world;  // task 1 is claimable: 2 gems
    PlayerProfile expected = world.profile;
    const RewardEntry gems = GameParamEx::Translate(Prize{RewardType::Gem, "2"}, RewardReason::DailyTask, 1);
    // Claiming a task moves its prize into the list and its state to Claimed in one step. The gem
    // count does not change yet.
    expected.unconsumedRewards->push_back(gems);
    (*expected.dailyTaskPanelData->dailyTasks)[1].state = DailyTaskState::Claimed;
    const CommandResponse response = world.Call("AddDailyTaskRewardToProfile", "1");
    EXPECT_EQ(response.Status, CommandStatusCode::Succeeded);
    EXPECT_EQ(EntryJson(*response.ContentAs<RewardEntry>()), EntryJson(gems));
    EXPECT_EQ(Json(world.profile), Json(expected));

    // Task 0 is not completed, task 1 was claimed just above, and task 2 was claimed from the
    // start. Asking for task 1 again must not grant its gems twice. The rest are no positions in
    // the list.
    for (const char* content : {"0", "1", "2", "-1", "3", "-2147483648"}) {
        ExpectRefused(world, "AddDailyTaskRewardToProfile", content, CommandStatusCode::Invalid);
    }
    for (const char* content : {"\"1\"", "null", "[1]"})
        ExpectMalformed(world, "AddDailyTaskRewardToProfile", content);
}

TEST(ConsumeReward, CreditsAndRemovesTheOldestEntryOfTheType) {
    CommandWorld world;
    PlayerProfile expected = world.profile;
    // Copied first, because the erase below removes this very entry. It sits second in the list,
    // so the command has to search by type and not just take the front.
    const RewardEntry cards = (*expected.unconsumedRewards)[1];  // 5 Cannon cards
    expected.unconsumedRewards->erase(expected.unconsumedRewards->begin() + 1);
    // GetItem gives access to the item inside expected, so the addition changes the profile that
    // is compared.
    PlayerProfileEx::GetItem(expected, WeaponType::Cannon).cardAmount += 5;
    const CommandResponse response = world.Call("ConsumeReward", R"({"RewardType":2})");
    EXPECT_EQ(response.Status, CommandStatusCode::Succeeded);
    EXPECT_EQ(EntryJson(*response.ContentAs<RewardEntry>()), EntryJson(Claimed(cards)));
    EXPECT_EQ(Json(world.profile), Json(expected));

    // Created after the card claim, so the last list it holds comes from the coin claim.
    Reasons reasons;
    EXPECT_EQ(world.Call("ConsumeReward", R"({"RewardType":"Coin"})").Status, CommandStatusCode::Succeeded);
    // 1000 coins at the start plus the waiting 50.
    EXPECT_EQ(world.profile.coin, 1050);
    EXPECT_EQ(reasons.lists.back(), (std::vector<std::string>{"ConsumeReward", "Battle"}));

    // Numbers that stand for no reward type, such as 99 and -1, still parse and simply match no
    // entry. An empty object leaves the type at its default, Coin, whose single entry was consumed
    // above.
    for (const char* content : {R"({"RewardType":1})", R"({"RewardType":2})", R"({"RewardType":99})",
                                R"({"RewardType":-1})", "{}" /* Coin, none left */}) {
        ExpectRefused(world, "ConsumeReward", content, CommandStatusCode::NotExist);
    }
    // An absent list is treated like an empty one, even for the chest type that was still waiting.
    world.profile.unconsumedRewards.reset();
    ExpectRefused(world, "ConsumeReward", R"({"RewardType":3})", CommandStatusCode::NotExist);
    // The argument must be an object; a bare 3 is malformed although 3 is a valid type inside one.
    for (const char* content : {"3", "null", R"({"RewardType":"Gold"})", R"({"RewardType":2.5})"}) {
        ExpectMalformed(world, "ConsumeReward", content);
    }
}

TEST(ConsumeReward, BattlePassPartAndKeyEntries) {
    CommandWorld world;
    RewardEntry pass;
    pass.RewardType = RewardType::BattlePass;
    pass.Amount = 1;
    RewardEntry part;
    part.RewardType = RewardType::Part;
    part.Amount = 5;
    // Copied from the part, so it carries the same amount of 5.
    RewardEntry key = part;
    key.RewardType = RewardType::Key;
    *world.profile.unconsumedRewards = {pass, part, key};
    EXPECT_EQ(world.Call("ConsumeReward", R"({"RewardType":6})").Status, CommandStatusCode::Succeeded);
    // Consuming a battle pass entry credits no amount; it raises the player's level from Free to
    // Gold.
    EXPECT_EQ(world.profile.battlePassData->Level, BattlePassLevel::Gold);

    // Parts and keys are taken off the list; no rule credits them.
    PlayerProfile expected = world.profile;
    // The pass is already gone when this copy is made, so clearing the list stands for taking off
    // just the part and the key.
    expected.unconsumedRewards->clear();
    EXPECT_EQ(world.Call("ConsumeReward", R"({"RewardType":4})").Status, CommandStatusCode::Succeeded);
    EXPECT_EQ(world.Call("ConsumeReward", R"({"RewardType":5})").Status, CommandStatusCode::Succeeded);
    EXPECT_EQ(Json(world.profile), Json(expected));
}

TEST(ConsumeReward, AChestIsRolledFromTheSharedSeed) {
    CommandWorld world;
    // Seed: the cards collected (5 + 3 + 2) plus the login time's remainder (3456).
    PlayerProfile expected = world.profile;
    Random generator(10 + 3456);
    // Rolled before anything is credited, because the roll reads the profile: with coins or cards
    // already added it would no longer see the state the command starts from.
    const std::vector<RewardItem> rolled =
        RewardTools::GenerateChestRewards(ChestType::Bronze, generator, expected, world.param, world.steps);
    ASSERT_GE(rolled.size(), 4u);
    // Repeats the crediting by hand: coins and gems are plain sums, while cards go through the
    // shared AddCardToProfile.
    for (const RewardItem& reward : rolled) {
        if (reward.rewardType == RewardType::Coin)
            expected.coin += reward.amount;
        if (reward.rewardType == RewardType::Gem)
            expected.gem += reward.amount;
        if (reward.rewardType == RewardType::Card) {
            RewardTools::AddCardToProfile(static_cast<WeaponType>(reward.id), reward.amount, expected,
                                          world.param);
        }
    }
    // The rolled rewards went straight into the profile and not into the list, so the chest is
    // still at position 2.
    const RewardEntry chest = (*expected.unconsumedRewards)[2];
    expected.unconsumedRewards->erase(expected.unconsumedRewards->begin() + 2);

    Reasons reasons;
    const CommandResponse response = world.Call("ConsumeReward", R"({"RewardType":3})");
    EXPECT_EQ(response.Status, CommandStatusCode::Succeeded);
    // A chest answers with a different content type from the other rewards: the claimed entry
    // together with everything that was rolled.
    const HybridCommandResult* result = response.ContentAs<HybridCommandResult>();
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(Serializer::ToJson(result->ChestRewardList), Serializer::ToJson(rolled));
    EXPECT_EQ(EntryJson(result->Reward), EntryJson(Claimed(chest)));
    EXPECT_EQ(Json(world.profile), Json(expected));
    ASSERT_FALSE(reasons.lists.empty());
    // Only the first event is checked, since a chest can credit several resources. It carries
    // ConsumeChest alone, not the pair an ordinary entry raises.
    EXPECT_EQ(reasons.lists[0], std::vector<std::string>{"ConsumeChest"});

    // An equal record rolls the same chest; another login time rolls from another seed.
    CommandWorld twin;
    EXPECT_EQ(Serializer::ToJson(twin.Call("ConsumeReward", R"({"RewardType":3})")
                                     .ContentAs<HybridCommandResult>()
                                     ->ChestRewardList),
              Serializer::ToJson(rolled));
}

}  // namespace
}  // namespace Korvane::CxShared
