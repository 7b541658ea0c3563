// The shop entry on the wire and its derived members.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "shared/model/shop/ShopItem.h"
#include "shared/model/shop/StoreConfig.h"
#include "shared/serialization/Serializer.h"

namespace Korvane::CxShared {
namespace {

using Serialization::Serializer;

// Sets the reward type alone and leaves the other members at their defaults, which is where the
// zeros and nulls of the expected text below come from.
RewardEntry EntryOf(RewardType type) {
    RewardEntry entry;
    entry.RewardType = type;
    return entry;
}

TEST(ShopItem, WritesExactlyItsSevenKeysAndNoDerivedMember) {
    ShopItem item;
    item.PackageType = "daily_coin";
    item.Icon = "coin_pack";
    item.Currency = ShopCurrency::Coin;
    item.Price = -1;
    item.UXStoreGroup = ShopItem::UXStoreGroupEnum::DailyDealGroup;
    item.RewardEntry = Array<RewardEntry>{EntryOf(RewardType::Coin)};
    // Makes sure a derived member is true for this item, so its absence from the text cannot be
    // put down to a default value being left out.
    ASSERT_TRUE(item.IsDailyDealCoin());

    // The rule covers the item's own derived members only: the nested RewardEntry does write its
    // computed IsCurrency. The unset dates come out as the first day of year 1, without a Z.
    EXPECT_EQ(
        Serializer::ToJson(item),
        R"({"PackageType":"daily_coin","Icon":"coin_pack","LocalizationKey":null,"Currency":1,"Price":-1,)"
        R"("UXStoreGroup":3,"RewardEntry":[{"Reason":0,"RewardType":0,"CardType":0,"ChestType":0,)"
        R"("GivenArena":0,"Amount":0,"Duration":0,"ClaimedTime":"0001-01-01T00:00:00",)"
        R"("GivenTime":"0001-01-01T00:00:00","RawData":null,"IsCurrency":true}]})");
}

TEST(ShopItem, DerivedKeysInTheTextAreIgnored) {
    // Two of the three derived values in the text contradict its data: a price of -1 rules out a
    // purchase, and reward type 1 is Gem, not Coin. Group 3 is DailyDealGroup.
    const auto item = Serializer::FromJson<ShopItem>(
        R"({"PackageType":"p","Price":-1,"UXStoreGroup":3,"CanPurchase":true,"IsDailyDealCoin":true,)"
        R"("IsDailyDealGem":true,"RewardEntry":[{"RewardType":1}]})");
    EXPECT_FALSE(item.CanPurchase());
    EXPECT_FALSE(item.IsDailyDealCoin());
    EXPECT_TRUE(item.IsDailyDealGem());
}

struct DerivedCase {
    const char* name;
    ShopItem::UXStoreGroupEnum group;
    int price;
    // nullopt stands for no list at all, which is a different input from an empty list. Neither
    // has a first entry to look at.
    std::optional<Array<RewardEntry>> entries;
    bool canPurchase;
    bool dailyDealCoin;
    bool dailyDealGem;
};

TEST(ShopItem, DerivedMembers) {
    using Group = ShopItem::UXStoreGroupEnum;
    // The same two rewards in both orders, to show that the first entry alone decides between a
    // coin deal and a gem deal.
    const Array<RewardEntry> coinFirst{EntryOf(RewardType::Coin), EntryOf(RewardType::Gem)};
    const Array<RewardEntry> gemFirst{EntryOf(RewardType::Gem), EntryOf(RewardType::Coin)};
    const Array<RewardEntry> cardOnly{EntryOf(RewardType::Card)};
    // A price of 0 can still be purchased, and only -1 rules it out. The bought row stays a coin
    // deal, so the deal kind does not depend on the price.
    const DerivedCase cases[] = {
        {"free package", Group::ChestGroup, 0, cardOnly, true, false, false},
        {"priced package", Group::GemGroup, 250, gemFirst, true, false, false},
        {"bought deal", Group::DailyDealGroup, -1, coinFirst, false, true, false},
        {"coin deal", Group::DailyDealGroup, 20, coinFirst, true, true, false},
        {"gem deal", Group::DailyDealGroup, 20, gemFirst, true, false, true},
        {"card deal", Group::DailyDealGroup, 20, cardOnly, true, false, false},
        {"coin package outside the deals", Group::CoinGroup, 20, coinFirst, true, false, false},
        {"deal without entries", Group::DailyDealGroup, 20, Array<RewardEntry>{}, true, false, false},
        {"deal with no entry list", Group::DailyDealGroup, 20, std::nullopt, true, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ShopItem item;
        item.UXStoreGroup = c.group;
        item.Price = c.price;
        item.RewardEntry = c.entries;
        EXPECT_EQ(item.CanPurchase(), c.canPurchase);
        EXPECT_EQ(item.IsDailyDealCoin(), c.dailyDealCoin);
        EXPECT_EQ(item.IsDailyDealGem(), c.dailyDealGem);
    }
}

TEST(StoreConfig, ReadsTheCatalogueInOrderAndReplacesItOnPopulate) {
    // The second entry has no Currency key, and PiggyBank is a single object beside the list.
    StoreConfig config = Serializer::FromJson<StoreConfig>(
        R"({"ShopItem":[{"PackageType":"a","Currency":2},{"PackageType":"b"}],)"
        R"("PiggyBank":{"PackageType":"piggy","PriceFinal":90,"PriceWithoutDiscount":120,"Discount":25}})");
    ASSERT_TRUE(config.ShopItem);
    ASSERT_EQ(config.ShopItem->size(), 2u);
    // The 2 in the text is the number of RealMoney.
    EXPECT_EQ((*config.ShopItem)[0].Currency, ShopCurrency::RealMoney);
    EXPECT_EQ((*config.ShopItem)[1].PackageType, "b");
    ASSERT_TRUE(config.PiggyBank);
    EXPECT_EQ(config.PiggyBank->Discount, 25);

    // The catalogue is an array: populating it replaces the entries instead of appending.
    Serializer::OverwtriteObject(R"({"ShopItem":[{"PackageType":"c"}]})", config);
    // Appending would leave three entries here: a, b and c.
    ASSERT_EQ(config.ShopItem->size(), 1u);
    EXPECT_EQ((*config.ShopItem)[0].PackageType, "c");
    // The second text does not name PiggyBank, so it keeps the values from the first: populating
    // touches only the keys it finds.
    EXPECT_EQ(config.PiggyBank->PriceFinal, 90);
}

}  // namespace
}  // namespace Korvane::CxShared
