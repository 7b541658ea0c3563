#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "client/menu/badges/SOInGameNotificationCacheBase.h"
#include "shared/model/config/ConfigEnums.h"
#include "shared/model/profile/Item.h"

namespace Korvane::CxClient::InGameNotification {

// The owned cards as the player last saw them: new cards are those of a kind the store does not
// hold; upgradable cards count again after every change of their card count until the player
// looks.
class SOInGameNotificationItemList : public SOInGameNotificationCacheBase<std::vector<CxShared::Item>> {
public:
    static constexpr std::string_view kAssetType = "SOInGameNotificationItemList";
    using ItemList = std::vector<CxShared::Item>;

    // The own record's items (none without a record).
    ItemList GetCurrentValue() const override;
    std::string GetDefaultValue() const override { return "[]"; }

    // The own record's items of one class (All: every class), never the base items.
    ItemList GetCurrentValue(CxShared::ItemClass targetClass) const;
    ItemList GetNewCards() const;
    ItemList GetNewCards(CxShared::ItemClass targetClass) const;
    // The items of the class with more cards than their next level needs whose card count the
    // store has not seen. A card with no next level (the last level) is never upgradable.
    ItemList GetUpgradeCount(CxShared::ItemClass targetClass) const;

    using SOInGameNotificationCacheBase::UpdateCache;
    // Records one card as seen, replacing the stored card of its kind.
    void UpdateCache(const CxShared::Item& item);
    // Marks the current card counts of the class's stored cards as seen.
    void UpdateCacheCardAmount(CxShared::ItemClass targetClass);

private:
    static ItemList NotIn(const ItemList& current, const ItemList& cache);
};

// The number of achievements as the player last saw them in the profile.
class SOInGameNotificationBadgeCounter : public SOInGameNotificationCacheBase<int> {
public:
    static constexpr std::string_view kAssetType = "SOInGameNotificationBadgeCounter";

    int GetCurrentValue() const override;
    std::string GetDefaultValue() const override { return "0"; }
    // Achievements gained since the profile was last opened.
    int GetNewBadges() const { return GetCurrentValue() - GetCache(); }
};

}  // namespace Korvane::CxClient::InGameNotification
