/*
 * Drives the purchase command through a CommandWorld and checks its reply, the player profile it
 * leaves and the resource events it raises. For a full comparison the profile is copied before the
 * call, the copy is charged by hand and given the rewards through Grant, and both are compared as
 * JSON, so an unexpected change in a serialized member fails the test. Refused purchases must
 * carry the right status, and the tests fix which status belongs to which cause.
 */
#include "shared/commands/ShopCommands.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shared/rules/PlayerProfileEx.h"
#include "shared/rules/UtcNow.h"
#include "tests/shared/commands/CommandTestSupport.h"

namespace Korvane::CxShared {
namespace {

using Testing::CommandWorld;
using Testing::ExpectMalformed;
using Testing::ExpectRefused;
using Testing::Json;

// The command's name, which the tests also expect as the first string in each event's Data.
constexpr const char* kPurchase = "PurchaseByInGameCurrencyAndAddReward";

// The type is spliced in without escaping, so it must hold no quote or backslash.
std::string Package(const char* type) {
    return std::string(R"({"packageType":")") + type + "\"}";
}

// Records resource events for as long as it lives. The handler captures this, so the object must
// stay where it was built, and the destructor unsubscribes before the events vector is destroyed.
class Reasons {
public:
    Reasons() {
        id_ = PlayerProfileEx::OnResourceChange.Add(
            [this](const PlayerProfileEx::ResourcesEventData& data) { events.push_back(data); });
    }
    ~Reasons() { PlayerProfileEx::OnResourceChange.Remove(id_); }
    std::vector<PlayerProfileEx::ResourcesEventData> events;

private:
    int id_ = 0;
};

// The record after the package's rewards were granted for game currency.
void Grant(PlayerProfile& profile, const ShopItem& item) {
    // The item's reward list is dereferenced unchecked, so the item must have one. The order of
    // the list is kept, since the JSON comparison sees it.
    for (const RewardEntry& reward : *item.RewardEntry) {
        RewardEntry entry = reward;
        entry.Reason = RewardReason::PurchaseByInGameCurrency;
        // The stamp is part of the compared JSON, so it has to equal the one the command writes.
        entry.GivenTime = UtcNow();
        entry.ClaimedTime = DateTime();
        profile.unconsumedRewards->push_back(entry);
    }
}

TEST(Purchase, PaysInTheItemsCurrencyAndGrantsIt) {
    CommandWorld world;
    Reasons reasons;
    PlayerProfile expected = world.profile;
    expected.gem -= 10;
    Grant(expected, (*world.store.ShopItem)[0]);
    const CommandResponse gems = world.Call(kPurchase, Package("COIN_PACK"));
    EXPECT_EQ(gems.Status, CommandStatusCode::Succeeded);
    EXPECT_EQ(*gems.ContentAs<std::string>(), "COIN_PACK");
    EXPECT_EQ(Json(world.profile), Json(expected));
    // Fatal on a wrong count, because the next lines index the first event.
    ASSERT_EQ(reasons.events.size(), 1u);
    EXPECT_EQ(reasons.events[0].Type, RewardType::Gem);
    EXPECT_EQ(reasons.events[0].Data,
              (std::vector<std::string>{"PurchaseByInGameCurrencyAndAddReward", "Coin"}));

    // Expectations build on the first purchase: both prices are gone and both packages' rewards
    // are in the list.
    expected.coin -= 250;
    Grant(expected, (*world.store.ShopItem)[2]);
    EXPECT_EQ(world.Call(kPurchase, Package("CARD_PACK")).Status, CommandStatusCode::Succeeded);
    EXPECT_EQ(Json(world.profile), Json(expected));
    EXPECT_EQ(reasons.events[1].Data,
              (std::vector<std::string>{"PurchaseByInGameCurrencyAndAddReward", "Card"}));
}

TEST(Purchase, GemsCoverACoinShortfall) {
    const struct {
        int coin;
        int gem;
        CommandStatusCode status;
        int coinAfter;
        int gemAfter;
    } cases[] = {
        {50, 3, CommandStatusCode::Succeeded, 0, 1},  // needs (250 - 50) / 100 = 2 gems
        {50, 2, CommandStatusCode::Succeeded, 0, 0},  // exactly the need is enough
        {50, 1, CommandStatusCode::HaveNotEnoughResources, 50, 1},
        {240, 1, CommandStatusCode::Succeeded, 0, 0},  // 10 coins short: at least one gem
        {240, 0, CommandStatusCode::HaveNotEnoughResources, 240, 0},
        {250, 0, CommandStatusCode::Succeeded, 0, 0},
    };
    for (const auto& c : cases) {
        CommandWorld world;
        world.profile.coin = c.coin;
        world.profile.gem = c.gem;
        Reasons reasons;
        // Taken after the balances are set, so a refusal is compared with the state the command
        // really saw.
        const std::string before = Json(world.profile);
        const CommandResponse response = world.Call(kPurchase, Package("CARD_PACK"));
        EXPECT_EQ(response.Status, c.status) << c.coin << " " << c.gem;
        EXPECT_EQ(world.profile.coin, c.coinAfter);
        EXPECT_EQ(world.profile.gem, c.gemAfter);
        if (c.status != CommandStatusCode::Succeeded) {
            EXPECT_EQ(Json(world.profile), before);
            continue;
        }
        EXPECT_EQ(world.profile.unconsumedRewards->size(), 5u);
        ASSERT_FALSE(reasons.events.empty());
        // With 50 or 240 coins the conversion is reported first; with exactly 250 nothing is
        // converted and the first event already names the card.
        const std::string second = c.coin < 250 ? "ConvertUpgrade" : "Card";
        EXPECT_EQ(reasons.events[0].Data,
                  (std::vector<std::string>{"PurchaseByInGameCurrencyAndAddReward", second}));
    }
}

// A bought deal stays in the list with its price set to -1, and the second attempt is refused as
// Invalid.
TEST(Purchase, ADailyDealIsBoughtOnce) {
    CommandWorld world;
    PlayerProfile expected = world.profile;
    expected.coin -= 30;
    (*expected.dailyDeals)[0].Price = -1;
    Grant(expected, (*world.profile.dailyDeals)[0]);
    EXPECT_EQ(world.Call(kPurchase, Package("DEAL_COIN")).Status, CommandStatusCode::Succeeded);
    EXPECT_EQ(Json(world.profile), Json(expected));
    ExpectRefused(world, kPurchase, Package("DEAL_COIN"), CommandStatusCode::Invalid);
}

TEST(Purchase, RefusalsInTheirOrder) {
    CommandWorld world;
    // One gem less than the 10 that COIN_PACK costs.
    world.profile.gem = 9;
    ExpectRefused(world, kPurchase, Package("COIN_PACK"),
                  CommandStatusCode::HaveNotEnoughResources);  // no conversion
    ExpectRefused(world, kPurchase, Package("REAL_PACK"), CommandStatusCode::InvalidArgs);
    ExpectRefused(world, kPurchase, Package("SOLD_OUT"), CommandStatusCode::Invalid);
    ExpectRefused(world, kPurchase, Package("CATALOGUE_DEAL"), CommandStatusCode::Invalid);
    ExpectRefused(world, kPurchase, Package("NOPE"), CommandStatusCode::Invalid);
    // A null type is well-formed and is refused like an unknown package, whereas an array in its
    // place counts as malformed below.
    ExpectRefused(world, kPurchase, R"({"packageType":null})", CommandStatusCode::Invalid);
    for (const char* content : {"{", "null", "[]", R"({"packageType":["COIN_PACK"]})"}) {
        ExpectMalformed(world, kPurchase, content);
    }
}

}  // namespace
}  // namespace Korvane::CxShared
