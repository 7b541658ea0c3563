/*
 * Switches the "new" and "upgrade" badges on a single deck card. Init gives the card its kind and
 * sets the badge: the new badge asks the store of seen cards, the upgrade badge asks the player's
 * record. A click goes through MarkSeen, which writes the owned card into the store and then tells
 * the other badges to recount.
 */
#include "client/menu/badges/InGameNotificationDeckCard.h"

#include <algorithm>
#include <exception>

#include "client/app/cache/KCache.h"
#include "client/menu/badges/SOInGameNotificationStores.h"
#include "engine/scene/GameObject.h"
#include "shared/model/config/GameParam.h"
#include "shared/model/profile/PlayerProfile.h"
#include "shared/rules/PlayerProfileEx.h"

namespace Korvane::CxClient::InGameNotification::Deck {

using Utility::Cache::G;
using Utility::Cache::KCache;

// Init may run before Awake; hiding the badge regardless would then wipe out the state Init has
// just set.
void InGameNotificationDeckCardBase::Awake() {
    if (!_initialized)
        SetIndicator(false);
}

void InGameNotificationDeckCardBase::SetIndicator(bool shown) {
    if (indicator)
        indicator->SetActive(shown);
}

bool InGameNotificationDeckCardBase::MarkSeen() {
    const auto& profile = G::playerProfile();
    if (!profile)
        return false;
    const CxShared::Item* item = CxShared::PlayerProfileEx::FindItem(*profile, _type);
    if (!item)
        return false;
    if (itemsListCache)
        itemsListCache->UpdateCache(*item);
    // Raised after the store is written, because the deck tabs recount from the store when they
    // hear it.
    KCache::InGameNotificationCacheUpdated.Invoke();
    return true;
}

void InGameNotificationNewCard::Init(CxShared::WeaponType type) {
    _type = type;
    bool fresh = false;
    if (itemsListCache) {
        const auto cards = itemsListCache->GetNewCards();
        fresh = std::any_of(cards.begin(), cards.end(),
                            [type](const CxShared::Item& i) { return i.weaponType == type; });
    }
    SetIndicator(fresh);
    _initialized = true;
}

void InGameNotificationNewCard::ClickedRemoveNotification() {
    // A card that is not owned cannot be recorded as seen, so its badge stays as it is.
    if (MarkSeen())
        SetIndicator(false);
}

void InGameNotificationUpgrade::Init(CxShared::WeaponType type) {
    _type = type;
    SetStatus();
    _initialized = true;
}

void InGameNotificationUpgrade::SetStatus() {
    const auto& profile = G::playerProfile();
    const auto& param = G::gameParam();
    if (!profile || !param)
        return;
    const CxShared::Item* item = CxShared::PlayerProfileEx::FindItem(*profile, _type);
    if (!item)
        return;  // a card the player does not own keeps what it shows
    bool ready = false;
    try {
        // With 20 cards needed, 20 light the badge and 19 do not.
        ready = item->cardAmount >= item->getRequiredCards(*param);
    } catch (const std::exception&) {
        ready = false;  // the last level: nothing to upgrade to
    }
    SetIndicator(ready);
}

void InGameNotificationUpgrade::ClickedRemoveNotification() {
    // The badge is left alone: looking at a card does not change whether it can be upgraded.
    MarkSeen();
}

}  // namespace Korvane::CxClient::InGameNotification::Deck
