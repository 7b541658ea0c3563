/*
 * Keeps the upgrade button's price and look in step with the card and the player's coins. Init
 * stores the card and the panel, and SetData works out the rest from the cached configuration and
 * profile, both then and on each profile change. A click goes to the panel, which makes its own
 * checks before upgrading.
 */
#include "client/collection/info/ItemInfoPanelUpgradeBtn.h"

#include <string>

#include "client/app/cache/KCache.h"
#include "client/collection/info/ItemInfoPanel.h"
#include "client/collection/info/UpgradePrice.h"
#include "shared/model/profile/PlayerProfile.h"

namespace Korvane::CxClient::DeckSelectionV2::InfoPanel {

using Utility::Cache::KCache;

void ItemInfoPanelUpgradeBtn::Awake() {
    // The handler captures this, so OnDestroy has to unsubscribe it.
    profileChanged_ = KCache::OurProfile().OnChanged.Subscribe([this] { SetData(); });
}

void ItemInfoPanelUpgradeBtn::OnDestroy() {
    KCache::OurProfile().OnChanged.Unsubscribe(profileChanged_);
}

void ItemInfoPanelUpgradeBtn::Init(const CxShared::Item& item, ItemInfoPanel& panel) {
    // A copy of the card as it is now: a profile change refreshes the coins compared in SetData,
    // but a new level or card count needs another Init.
    _item = item;
    _panel = Engine::Ref<ItemInfoPanel>(&panel);
    SetData();
}

void ItemInfoPanelUpgradeBtn::SetData() {
    const auto& param = KCache::GameParam().Value();
    const auto& profile = KCache::OurProfile().Value();
    // A profile change can arrive before Init has stored a card, or before the cache holds a
    // configuration.
    if (!_item || !param || !profile || _item->weaponType == CxShared::WeaponType::None)
        return;
    const CxShared::ItemConfig& config = param->GetItemConfig(_item->weaponType);
    const std::optional<UpgradePrice> price = UpgradePriceAt(*param, config.rarityType, _item->level);
    const std::string priceText = price ? std::to_string(price->coins) + kPriceSuffix : "";
    for (const auto& text : prices) {
        if (text)
            text->SetText(priceText);
    }
    Engine::Animator* look = animator.Get();
    if (look == nullptr)
        return;
    // Cards are judged before coins. At a price of 10 cards and 100 coins, 9 cards give the card
    // look whatever the coins; 10 cards with 99 coins give the coin look, and with 100 the button
    // is available.
    if (price && _item->cardAmount >= price->cards)
        look->SetTrigger(profile->coin < price->coins ? _notEnoughCoinTrigger : _availableTrigger);
    else
        look->SetTrigger(_notEnoughCardTrigger);  // also the last level, which has no next one
}

void ItemInfoPanelUpgradeBtn::Clicked() {
    if (ItemInfoPanel* panel = _panel.Get())
        panel->UpgradeRequest();
}

}  // namespace Korvane::CxClient::DeckSelectionV2::InfoPanel
