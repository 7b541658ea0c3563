/*
 * Builds the shop's sections from the cached catalogue and the player's daily deals. Each section
 * picks the packages that belong to it and a template for each, and passes them to CreateShopItem,
 * which makes the widget, fills it, wires its click and registers it with the shop view. That
 * registration is what lets a finished purchase find the widget again. The daily deals also pad
 * their row with locked slots.
 */
#include "client/collection/shop/ShopSections.h"

#include <stdexcept>

#include "client/app/Logging.h"
#include "client/app/cache/KCache.h"
#include "client/collection/shop/ShopItems.h"
#include "client/collection/shop/ShopView.h"
#include "client/menu/rewards/RewardScreenTools.h"
#include "engine/core/GameEngine.h"
#include "engine/ui/Selectable.h"
#include "shared/model/profile/PlayerProfile.h"
#include "shared/model/shop/StoreConfig.h"
#include "shared/rules/EnumText.h"

namespace Korvane::CxClient::UI::Shop {

using CxShared::ChestType;
using CxShared::RewardType;
using CxShared::ShopCurrency;
using CxShared::UXStoreGroupEnum;
using Utility::Cache::KCache;

namespace {
constexpr const char* kSection = "Shop";

// Points into the cached configuration and is not owned here; null when the configuration or its
// item list is absent.
const std::vector<CxShared::ShopItem>* Catalogue() {
    const auto& store = KCache::ShopConfig().Value();
    return store && store->ShopItem ? &*store->ShopItem : nullptr;
}
}  // namespace

ShopUIItem* CreateShopItem(Engine::GameEngine& engine, const TemplateReference& itemTemplate,
                           Engine::GameObject* parent, const CxShared::ShopItem& item, bool opensDialogue) {
    auto* widget = RewardScreenTools::InstantiateUnder<ShopUIItem>(engine, itemTemplate.address, parent);
    if (!widget)
        return nullptr;
    // Runs before AddItem below, so the view receives a widget that already has its package type.
    widget->Set(item);
    if (opensDialogue) {
        Engine::GameObject& object = widget->GetGameObject();
        Engine::Button* button = object.GetComponent<Engine::Button>();
        if (!button)
            button = &object.AddComponent<Engine::Button>();
        // The click handler holds a Ref rather than a raw pointer, so a click after the widget is
        // gone does nothing.
        Engine::Ref<ShopUIItem> target(widget);
        button->OnClick.Subscribe([target] {
            if (target)
                target->OpenPurchaseDialogue();
        });
    }
    if (ShopView* view = ShopView::_())
        view->AddItem(widget);
    return widget;
}

void ShopUISectionGeneral::Start() {
    const auto* items = Catalogue();
    if (!items)
        return;
    for (const CxShared::ShopItem& item : *items) {
        if (item.UXStoreGroup != targetType)
            continue;
        // Packages in other currencies are still shown and registered, but get no click handler
        // here.
        const bool inGame = item.Currency == ShopCurrency::Gem || item.Currency == ShopCurrency::Coin;
        CreateShopItem(GetEngine(), itemTemplate, itemParent.Get(), item, inGame);
    }
}

// ChestShop_2 and every type not named here, None included, share the middle template. Results are
// 0 to 2, so chestTemplates needs three entries.
std::size_t ShopUISectionChest::TemplateIndex(ChestType type) {
    if (type == ChestType::ChestShop_1)
        return 0;
    if (type == ChestType::ChestShop_3)
        return 2;
    return 1;
}

void ShopUISectionChest::Start() {
    const auto* items = Catalogue();
    if (!items)
        return;
    for (const CxShared::ShopItem& item : *items) {
        if (item.UXStoreGroup != UXStoreGroupEnum::ChestGroup)
            continue;
        const CxShared::RewardEntry* first = FirstReward(item);
        const ChestType type = first ? first->ChestType : ChestType::None;
        CreateShopItem(GetEngine(), chestTemplates[TemplateIndex(type)], itemParent.Get(), item, true);
    }
}

// Throws std::logic_error at the first deal that is not coins, gems or a card. For coins, card,
// chest, the first two widgets stay, the third throws, and no locked slots are added.
void ShopUISectionDailyDeal::Build() {
    const auto& profile = KCache::OurProfile().Value();
    const std::vector<CxShared::ShopItem> none;
    // Binds to the profile's own list without copying. The empty list stands in when there are no
    // deals, so the row then consists of locked slots alone.
    const std::vector<CxShared::ShopItem>& deals =
        profile && profile->dailyDeals ? *profile->dailyDeals : none;
    for (const CxShared::ShopItem& deal : deals) {
        const CxShared::RewardEntry* first = FirstReward(deal);
        const TemplateReference* chosen = nullptr;
        if (first && (first->RewardType == RewardType::Coin || first->RewardType == RewardType::Gem))
            chosen = &currencyDealTemplate;
        else if (first && first->RewardType == RewardType::Card)
            chosen = &cardDealTemplate;
        else
            throw std::logic_error("Daily deal of reward type " +
                                   (first ? CxShared::EnumText(first->RewardType) : std::string("(none)")) +
                                   " is not implemented");
        // A bought deal, marked by a negative price, is still shown but does not open the
        // dialogue; a free one at 0 does.
        CreateShopItem(GetEngine(), *chosen, cardsParent.Get(), deal, deal.Price >= 0);
    }
    const int count = static_cast<int>(deals.size());
    // Added after the deals so that they come last among the siblings: ShopUIItemDailyDealLocked
    // works out its level from that position and the child count.
    if (count < kMinimumSlots) {
        for (int i = count; i < kMinimumSlots; ++i)
            GetEngine().Instantiate(lockedSlotTemplate.address, cardsParent.Get());
    }
}

void ShopUISectionDailyDeal::Start() {
    try {
        Build();
    } catch (const std::logic_error& error) {
        // The error ends here, so a bad deal cuts short this section only.
        Utility::Log::Error(error.what(), kSection);
    }
}

}  // namespace Korvane::CxClient::UI::Shop
