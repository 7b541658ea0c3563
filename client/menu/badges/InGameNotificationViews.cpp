/*
 * Keeps the badges on the menu's buttons and deck tabs up to date. While a badge is shown it
 * listens to the player's record and runs its own Init on every change; the deck badges also
 * listen to one more event each. Init compares the record with what the stores hold as seen and
 * switches the objects on or off. Each subscription made in OnShown is dropped in OnHidden, since
 * its handler captures the bare object.
 */
#include "client/menu/badges/InGameNotificationViews.h"

#include <algorithm>
#include <string>

#include "client/app/cache/KCache.h"
#include "client/menu/badges/SOInGameNotificationStores.h"
#include "engine/scene/GameObject.h"
#include "shared/model/profile/PlayerProfile.h"

namespace Korvane::CxClient::InGameNotification {

using Utility::Cache::KCache;

namespace {
void SetShown(const Engine::Ref<Engine::GameObject>& object, bool shown) {
    if (object)
        object->SetActive(shown);
}
}  // namespace

const std::shared_ptr<CxShared::PlayerProfile>& InGameNotificationBaseObject::Profile() {
    return KCache::OurProfile().Value();
}

void InGameNotificationBaseObject::OnShown() {
    profileChanged_ = KCache::OurProfile().OnChanged.Subscribe([this] { Init(); });
    Init();
}

void InGameNotificationBaseObject::OnHidden() {
    KCache::OurProfile().OnChanged.Unsubscribe(profileChanged_);
    profileChanged_ = 0;
}

void InGameNotificationShop::Init() {
    const auto& profile = Profile();
    // Without a record or daily deals the badge is hidden, so no old state stays on.
    if (!profile || !profile->dailyDeals) {
        SetShown(indicator, false);
        return;
    }
    const auto& deals = *profile->dailyDeals;
    SetShown(indicator, std::any_of(deals.begin(), deals.end(), [](const auto& d) { return d.Price == 0; }));
}

void InGameNotificationProfile::Init() {
    // The difference can be negative: 3 achievements now against 5 stored gives -2, which also
    // hides the badge.
    SetShown(indicator, counter && counter->GetNewBadges() > 0);
}

void InGameNotificationProfile::ProfileOpened() {
    // Hidden directly, since updating the counter's store raises no event that would run Init
    // again.
    SetShown(indicator, false);
    if (counter)
        counter->UpdateCache();
}

// Adds up the counts of all the classes passed in, so 2 new cards in one and 1 in another show
// "3". Classes that overlap would count a card twice. Without a store both objects are hidden.
void InGameNotificationCardCount::Show(const SOInGameNotificationItemList* store,
                                       const std::vector<CxShared::ItemClass>& classes) {
    std::size_t upgradable = 0, fresh = 0;
    if (store) {
        for (CxShared::ItemClass c : classes) {
            upgradable += store->GetUpgradeCount(c).size();
            fresh += store->GetNewCards(c).size();
        }
    }
    SetShown(upgradeObject, upgradable > 0);
    SetShown(countObject, fresh > 0);
    if (countText)
        countText->SetText(std::to_string(fresh));
}

void InGameNotificationDeckPart::Init() {
    Show(itemsListCache, targetClasses);
}

void InGameNotificationDeckPart::ClickedUpdateCache() {
    if (itemsListCache)
        for (CxShared::ItemClass c : targetClasses)
            itemsListCache->UpdateCacheCardAmount(c);
    // Raised once after the loop, so listeners recount when every class is written. This tab,
    // while shown, refreshes through it too.
    KCache::InGameNotificationCacheUpdated.Invoke();
}

void InGameNotificationDeckPart::OnShown() {
    InGameNotificationBaseObject::OnShown();
    // A separate id is needed because the base class keeps the one for the record.
    storeUpdated_ = KCache::InGameNotificationCacheUpdated.Subscribe([this] { Init(); });
}

void InGameNotificationDeckPart::OnHidden() {
    InGameNotificationBaseObject::OnHidden();
    KCache::InGameNotificationCacheUpdated.Unsubscribe(storeUpdated_);
    storeUpdated_ = 0;
}

void InGameNotificationMainMenuDeck::Init() {
    Show(itemListCache, {CxShared::ItemClass::All});
}

void InGameNotificationMainMenuDeck::OnShown() {
    InGameNotificationBaseObject::OnShown();
    // This badge does not listen to store updates; recounting when a panel closes picks up what
    // was marked as seen there.
    panelClosed_ = KCache::PanelClosed.Subscribe([this] { Init(); });
}

void InGameNotificationMainMenuDeck::OnHidden() {
    InGameNotificationBaseObject::OnHidden();
    KCache::PanelClosed.Unsubscribe(panelClosed_);
    panelClosed_ = 0;
}

}  // namespace Korvane::CxClient::InGameNotification
