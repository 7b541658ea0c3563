#pragma once

#include <optional>
#include <string>

#include "shared/model/profile/RewardEntry.h"
#include "shared/serialization/Array.h"
#include "shared/serialization/Record.h"

namespace Korvane::CxShared {

enum class ShopCurrency : int { Gem = 0, Coin = 1, RealMoney = 2 };
CX_ENUM(ShopCurrency, Gem, Coin, RealMoney)

// The shop section of a package (ShopItem::UXStoreGroupEnum).
enum class UXStoreGroupEnum : int {
    None = -1,
    CoinGroup = 0,
    GemGroup = 1,
    ChestGroup = 2,
    DailyDealGroup = 3,
    BattlePass = 4,
    OfferSpecial = 5,
    OfferPersonal = 6,
    OfferArena = 7,
    OfferStarter = 8,
};
CX_ENUM(UXStoreGroupEnum, None, CoinGroup, GemGroup, ChestGroup, DailyDealGroup, BattlePass, OfferSpecial,
        OfferPersonal, OfferArena, OfferStarter)

// One package of the shop. Price 0 is free; -1 cannot be purchased (a bought daily deal).
struct ShopItem {
    using UXStoreGroupEnum = ::Korvane::CxShared::UXStoreGroupEnum;

    std::optional<std::string> PackageType;
    std::optional<std::string> Icon;
    std::optional<std::string> LocalizationKey;
    ShopCurrency Currency{};
    int Price = 0;
    UXStoreGroupEnum UXStoreGroup{};
    std::optional<Array<::Korvane::CxShared::RewardEntry>> RewardEntry;  // in grant order

    // Derived values, never part of the JSON.
    bool CanPurchase() const { return Price != -1; }
    bool IsDailyDealCoin() const { return IsDailyDealOf(RewardType::Coin); }
    bool IsDailyDealGem() const { return IsDailyDealOf(RewardType::Gem); }

private:
    // A daily deal whose first reward entry is of the given type; a deal without entries is neither.
    bool IsDailyDealOf(RewardType type) const {
        return UXStoreGroup == UXStoreGroupEnum::DailyDealGroup && RewardEntry && !RewardEntry->empty() &&
               (*RewardEntry)[0].RewardType == type;
    }

    CX_RECORD(ShopItem, PackageType, Icon, LocalizationKey, Currency, Price, UXStoreGroup, RewardEntry)
};

}  // namespace Korvane::CxShared
