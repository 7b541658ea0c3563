// The shop catalogue, the offer catalogue and the daily-deal pool: every package the reward
// commands look up exists once, grants what it shows, and can be bought the way it is priced.

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "tests/assets/ContentFiles.h"
#include "tests/assets/ContentRules.h"

namespace Korvane::CxShared::ContentTest {
namespace {

using Group = UXStoreGroupEnum;

// Indexes the store's packages by type for the lookup in ExpectPack. The values point into the
// vector that Store() exposes, so they hold only while that vector stays alive and unchanged. An
// item without a type lands under the empty string, and a repeated type keeps the last item.
std::map<std::string, const ShopItem*> Catalogue() {
    std::map<std::string, const ShopItem*> out;
    for (const ShopItem& item : *Store().ShopItem)
        out[item.PackageType.value_or("")] = &item;
    return out;
}

// The prize a reward entry of a package grants, in the prize text of the configuration.
Prize AsPrize(const RewardEntry& entry) {
    Prize prize;
    prize.Type = entry.RewardType;
    // Each kind has its own text form. A card joins its number and amount, so card 12 with amount
    // 30 becomes "12_30"; a chest is written as its kind number alone, without the amount;
    // anything else is the bare amount, so 500 coins become "500".
    switch (entry.RewardType) {
        case RewardType::Card:
            prize.Value =
                std::to_string(static_cast<int>(entry.CardType)) + "_" + std::to_string(entry.Amount);
            break;
        case RewardType::Chest:
            prize.Value = std::to_string(static_cast<int>(entry.ChestType));
            break;
        default:
            prize.Value = std::to_string(entry.Amount);
    }
    return prize;
}

// Returns an empty string for a good entry, otherwise the first problem met, so callers compare
// with "" and the failure message shows the reason. The amount is tested first, which means the
// later steps only see positive amounts.
std::string RewardProblem(const RewardEntry& entry) {
    if (entry.Amount <= 0)
        return "amount " + std::to_string(entry.Amount);
    if (entry.RawData != AsPrize(entry).Value && entry.RewardType != RewardType::BattlePass)
        return "raw data differs";
    // A battle pass entry leaves here and never reaches PrizeProblem. Its amount must be exactly
    // 1: 0 has already failed above, and 2 fails here.
    if (entry.RewardType == RewardType::BattlePass)
        return entry.Amount == 1 ? "" : "not the Gold track";
    // The -1 takes the place of the zero-based arena index that the trophy road test passes.
    return PrizeProblem(Param(), AsPrize(entry), -1);
}

TEST(ShopContent, PackagesAreUniqueAndDealsStayOutOfTheSharedCatalogue) {
    // The shop commands find the first package of a type among the catalogue and then the
    // player's deals, and mark a bought deal in place: a deal in the catalogue would be bought for
    // everyone.
    std::set<std::string> types;
    // The set of types is shared with the deal loop below, so a deal may repeat neither another
    // deal nor a catalogue package.
    for (const ShopItem& item : *Store().ShopItem) {
        EXPECT_TRUE(types.insert(item.PackageType.value_or("")).second) << *item.PackageType;
        EXPECT_NE(item.UXStoreGroup, Group::DailyDealGroup) << *item.PackageType;
    }
    for (const ShopItem& deal : DealPool()) {
        EXPECT_TRUE(types.insert(deal.PackageType.value_or("")).second) << *deal.PackageType;
        EXPECT_EQ(deal.UXStoreGroup, Group::DailyDealGroup) << *deal.PackageType;
        // Bought in game currency; the deal section shows coin, gem and card deals only.
        EXPECT_TRUE(deal.Currency == ShopCurrency::Coin || deal.Currency == ShopCurrency::Gem)
            << *deal.PackageType;
        // Zero is accepted, so a deal may be free, while catalogue items must cost more than zero.
        EXPECT_GE(deal.Price, 0);
        // Exactly one reward per deal; the at(0) reads below depend on it, so a mismatch ends the
        // test here.
        ASSERT_EQ(deal.RewardEntry->size(), 1u);
        const RewardType first = deal.RewardEntry->at(0).RewardType;
        EXPECT_TRUE(first == RewardType::Coin || first == RewardType::Gem || first == RewardType::Card);
        EXPECT_EQ(RewardProblem(deal.RewardEntry->at(0)), "") << *deal.PackageType;
    }
}

TEST(ShopContent, EveryCatalogueItemIsPricedForItsSectionAndGrantsSomething) {
    int chests = 0, passes = 0;
    std::set<ChestType> shopChests;
    for (const ShopItem& item : *Store().ShopItem) {
        SCOPED_TRACE(*item.PackageType);
        EXPECT_GT(item.Price, 0);
        // The section checks read the first entry, so a missing or empty reward list stops the
        // whole test instead of just being recorded.
        ASSERT_TRUE(item.RewardEntry && !item.RewardEntry->empty());
        for (const RewardEntry& entry : *item.RewardEntry)
            EXPECT_EQ(RewardProblem(entry), "");
        // Only the first entry decides whether the item fits its section. Further entries may be
        // of another type, as long as RewardProblem accepts them.
        const RewardEntry& first = item.RewardEntry->at(0);
        switch (item.UXStoreGroup) {
            case Group::CoinGroup:
                EXPECT_EQ(item.Currency, ShopCurrency::Gem);
                EXPECT_EQ(first.RewardType, RewardType::Coin);
                break;
            case Group::GemGroup:
                EXPECT_EQ(item.Currency, ShopCurrency::RealMoney);
                EXPECT_EQ(first.RewardType, RewardType::Gem);
                break;
            case Group::ChestGroup:
                // Opening a shop chest pays the gem price of the first chest package of its kind.
                ++chests;
                EXPECT_EQ(item.Currency, ShopCurrency::Gem);
                EXPECT_EQ(first.RewardType, RewardType::Chest);
                EXPECT_TRUE(shopChests.insert(first.ChestType).second);
                break;
            case Group::BattlePass:
                ++passes;
                EXPECT_EQ(item.Currency, ShopCurrency::Gem);
                EXPECT_EQ(first.RewardType, RewardType::BattlePass);
                break;
            // Offer packs may start with any reward type, so just the currency is fixed here;
            // ExpectPack compares their contents with the offer.
            case Group::OfferSpecial:
            case Group::OfferPersonal:
            case Group::OfferArena:
            case Group::OfferStarter:
                EXPECT_EQ(item.Currency, ShopCurrency::RealMoney);
                break;
            // Daily deals end up here too, since that group has no case of its own.
            default:
                ADD_FAILURE() << "no shop section for group " << NameOf(item.UXStoreGroup);
        }
    }
    // The count and the set work together: a fourth package repeating a kind would leave the set
    // as it is but raise the count to 4.
    EXPECT_EQ(chests, 3);
    EXPECT_EQ(shopChests,
              (std::set<ChestType>{ChestType::ChestShop_1, ChestType::ChestShop_2, ChestType::ChestShop_3}));
    EXPECT_EQ(passes, 1);
    const PurchaseData& bank = *Store().PiggyBank;
    EXPECT_FALSE(bank.PackageType.value_or("").empty());
    EXPECT_GT(bank.PriceFinal, 0);
    // Equal prices pass, so the bank may be sold without a discount; offer packs need a strictly
    // lower final price.
    EXPECT_LE(bank.PriceFinal, bank.PriceWithoutDiscount);
}

// One offer pack: the catalogue package it is bought as must grant exactly the prizes it shows.
void ExpectPack(const std::optional<PurchaseData>& purchase, const std::optional<std::vector<Prize>>& prizes,
                Group group) {
    // A failed ASSERT returns from this helper only, so the calling test carries on with its next
    // pack.
    ASSERT_TRUE(purchase && prizes);
    const auto catalogue = Catalogue();
    const auto found = catalogue.find(purchase->PackageType.value_or(""));
    ASSERT_NE(found, catalogue.end()) << *purchase->PackageType << " is not in the catalogue";
    const ShopItem& item = *found->second;
    EXPECT_EQ(item.UXStoreGroup, group) << *purchase->PackageType;
    EXPECT_EQ(item.Price, purchase->PriceFinal) << *purchase->PackageType;
    // Rewards are compared by position, so the sizes must match first, and the same prizes in
    // another order fail.
    ASSERT_EQ(item.RewardEntry->size(), prizes->size()) << *purchase->PackageType;
    for (std::size_t i = 0; i < prizes->size(); ++i) {
        EXPECT_EQ(PrizeProblem(Param(), prizes->at(i), -1), "");
        const Prize granted = AsPrize(item.RewardEntry->at(i));
        EXPECT_TRUE(granted.Type == prizes->at(i).Type && granted.Value == prizes->at(i).Value)
            << *purchase->PackageType << " " << i;
    }
    EXPECT_GT(purchase->PriceWithoutDiscount, purchase->PriceFinal);
    // Integer percentage rounded to the nearest whole number by adding half the divisor first.
    // With prices 300 and 100, (20000 + 150) / 300 gives 67, where plain division would cut 66.67
    // down to 66.
    const int discount =
        (100 * (purchase->PriceWithoutDiscount - purchase->PriceFinal) + purchase->PriceWithoutDiscount / 2) /
        purchase->PriceWithoutDiscount;
    EXPECT_EQ(purchase->Discount, discount) << *purchase->PackageType;
}

TEST(ShopContent, EveryOfferIsAPackageOfTheCatalogue) {
    const OffersConfig& offers = Offers();
    // One set serves all four offer lists, so an id must be unique across the kinds of offer and
    // not just within its own list.
    std::set<std::string> ids;
    for (const auto& offer : *offers.SpecialEvent) {
        EXPECT_TRUE(ids.insert(*offer.Id).second);
        EXPECT_EQ(offer.Type, OfferType::SpecialEvent);
        // The comparison is strict: an event that starts and ends at the same moment fails.
        EXPECT_LT(offer.Data->StartTime, offer.Data->EndTime);
        ASSERT_FALSE(offer.Data->Entries->empty());
        for (const auto& entry : *offer.Data->Entries)
            ExpectPack(entry.PurchaseData, entry.Prizes, Group::OfferSpecial);
    }
    std::set<int> arenas;
    for (const auto& offer : *offers.ArenaPack) {
        EXPECT_TRUE(ids.insert(*offer.Id).second);
        EXPECT_EQ(offer.Type, OfferType::ArenaPack);
        EXPECT_GT(offer.Data->Duration, 0.0);
        arenas.insert(offer.Data->Arena);
        ExpectPack(offer.Data->PurchaseData, offer.Data->Prizes, Group::OfferArena);
    }
    EXPECT_EQ(arenas.size(), Param().arenaConfig->size());  // one pack for every arena
    // Arena numbers in the packs count from zero, like the positions in arenaConfig.
    EXPECT_EQ(*arenas.begin(), 0);
    for (const auto& offer : *offers.Personal) {
        EXPECT_TRUE(ids.insert(*offer.Id).second);
        EXPECT_EQ(offer.Type, OfferType::Personal);
        EXPECT_GT(offer.Data->Duration, 0.0);
        ExpectPack(offer.Data->PurchaseData, offer.Data->Prizes, Group::OfferPersonal);
    }
    for (const auto& offer : *offers.StarterPack) {
        EXPECT_TRUE(ids.insert(*offer.Id).second);
        EXPECT_EQ(offer.Type, OfferType::Starter);
        EXPECT_GT(offer.Data->Duration, 0.0);
        for (const auto& entry : *offer.Data->Entries)
            ExpectPack(entry.PurchaseData, entry.Prizes, Group::OfferStarter);
    }
    // The list has to be present as well as empty; an absent one fails without being read.
    EXPECT_TRUE(offers.PurchasedPackages && offers.PurchasedPackages->empty());
}

}  // namespace
}  // namespace Korvane::CxShared::ContentTest
