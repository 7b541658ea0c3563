/*
 * Compares the cards and achievements the player has now with those last seen, which the base
 * class keeps as JSON in the preferences. Cards are matched by their kind alone, so the store is
 * meant to hold one entry per kind. The queries read the record and the store afresh on each call
 * and return copies. The updates load the whole list, change it and write it back; they raise no
 * event, so callers have to tell the badges themselves.
 */
#include "client/menu/badges/SOInGameNotificationStores.h"

#include <algorithm>
#include <exception>
#include <optional>

#include "shared/model/config/GameParam.h"
#include "shared/model/profile/PlayerProfile.h"
#include "shared/rules/PlayerProfileEx.h"

namespace Korvane::CxClient::InGameNotification {

using CxShared::Item;
using CxShared::ItemClass;
using Utility::Cache::G;

namespace {

bool HasKind(const std::vector<Item>& items, CxShared::WeaponType type) {
    return std::any_of(items.begin(), items.end(), [type](const Item& i) { return i.weaponType == type; });
}

// The pointer leads into the given vector and is valid only while that vector lives unchanged.
const Item* FindKind(const std::vector<Item>& items, CxShared::WeaponType type) {
    auto it =
        std::find_if(items.begin(), items.end(), [type](const Item& i) { return i.weaponType == type; });
    return it == items.end() ? nullptr : &*it;
}

// The cards the next level needs; none at the last level or for a kind the tree does not know.
std::optional<int> RequiredCards(const Item& item, const CxShared::GameParam& param) {
    try {
        return item.getRequiredCards(param);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// Returns copies because callers may pass a temporary list, which would leave pointers into it
// dangling. Without game parameters the result is empty.
std::vector<Item> OfClass(const std::vector<Item>& items, ItemClass targetClass) {
    std::vector<Item> out;
    const auto& param = G::gameParam();
    if (!param)
        return out;
    for (const Item* i : CxShared::PlayerProfileEx::GetSpecificClass(&items, targetClass, *param))
        out.push_back(*i);
    return out;
}

}  // namespace

SOInGameNotificationItemList::ItemList SOInGameNotificationItemList::GetCurrentValue() const {
    const auto& profile = G::playerProfile();
    return profile && profile->items ? *profile->items : ItemList{};
}

SOInGameNotificationItemList::ItemList SOInGameNotificationItemList::GetCurrentValue(
    ItemClass targetClass) const {
    return OfClass(GetCurrentValue(), targetClass);
}

SOInGameNotificationItemList::ItemList SOInGameNotificationItemList::NotIn(const ItemList& current,
                                                                           const ItemList& cache) {
    ItemList out;
    // Level and card count play no part: a known kind with more cards than before is not new.
    for (const Item& i : current)
        if (!HasKind(cache, i.weaponType))
            out.push_back(i);
    return out;
}

SOInGameNotificationItemList::ItemList SOInGameNotificationItemList::GetNewCards() const {
    return NotIn(GetCurrentValue(), GetCache());
}

SOInGameNotificationItemList::ItemList SOInGameNotificationItemList::GetNewCards(
    ItemClass targetClass) const {
    // Only the current cards are filtered by class. The store can stay whole, as extra kinds in it
    // match nothing.
    return NotIn(GetCurrentValue(targetClass), GetCache());
}

SOInGameNotificationItemList::ItemList SOInGameNotificationItemList::GetUpgradeCount(
    ItemClass targetClass) const {
    ItemList out;
    const auto& param = G::gameParam();
    if (!param)
        return out;
    // Read once before the loop, since each GetCache parses the stored text again.
    const ItemList cache = GetCache();
    for (const Item& i : GetCurrentValue(targetClass)) {
        const std::optional<int> required = RequiredCards(i, *param);
        if (!required || i.cardAmount <= *required)
            continue;
        const Item* seen = FindKind(cache, i.weaponType);
        // Any difference counts, a drop as well as a rise: if 30 were seen and 25 are left after
        // spending some, the card is reported again while it still passes the check above. A kind
        // missing from the store is reported too.
        if (!seen || seen->cardAmount != i.cardAmount)
            out.push_back(i);
    }
    return out;
}

void SOInGameNotificationItemList::UpdateCache(const Item& item) {
    ItemList cache = GetCache();
    auto it = std::find_if(cache.begin(), cache.end(),
                           [&](const Item& i) { return i.weaponType == item.weaponType; });
    if (it != cache.end())
        cache.erase(it);
    cache.push_back(item);
    // Passing the whole list selects the base class's overload, which saves it. The replaced card
    // has moved to the end of the list.
    UpdateCache(cache);
}

// Refreshes card counts only. A kind the store lacks is not added, so it still counts as new: with
// 12 stored and 20 owned the entry becomes 20, while an unseen card stays out.
void SOInGameNotificationItemList::UpdateCacheCardAmount(ItemClass targetClass) {
    ItemList cache = GetCache();
    const ItemList current = GetCurrentValue();
    // OfClass gives copies, so the loop below uses them only to tell which stored entries belong
    // to the class, and edits the originals.
    const ItemList ofClass = OfClass(cache, targetClass);
    for (Item& cached : cache) {
        if (!HasKind(ofClass, cached.weaponType))
            continue;
        // A stored card that is no longer owned keeps its old count.
        if (const Item* now = FindKind(current, cached.weaponType))
            cached.cardAmount = now->cardAmount;
    }
    UpdateCache(cache);
}

int SOInGameNotificationBadgeCounter::GetCurrentValue() const {
    const auto& profile = G::playerProfile();
    return profile && profile->achievements ? static_cast<int>(profile->achievements->size()) : 0;
}

}  // namespace Korvane::CxClient::InGameNotification
