#pragma once
// The built-in templates of the shop, as object trees: the shop screen with its sections (daily
// deals, chests, gems, coins, battle pass), the widgets, the purchase dialogue and its previews.
// The purchase handlers are the data assets "Main" of their types.

namespace Korvane::Engine {
class GameEngine;
class GameObject;
}  // namespace Korvane::Engine

namespace Korvane::CxClient::UI::Shop::ShopTemplates {

inline constexpr const char* kShopView = "Prefabs/Shop/ShopView";
inline constexpr const char* kCurrencyPack = "Prefabs/Shop/ShopUIItemCurrency";
inline constexpr const char* kCurrencyPreview = "Prefabs/Shop/ShopUIItemCurrencyPreview";
inline constexpr const char* kChestItems[3] = {
    "Prefabs/Shop/ShopUIItemChest_1", "Prefabs/Shop/ShopUIItemChest_2", "Prefabs/Shop/ShopUIItemChest_3"};
inline constexpr const char* kChestPreview = "Prefabs/Shop/ShopUIItemChestPreview";
inline constexpr const char* kDealCard = "Prefabs/Shop/ShopUIItemDailyDealCard";
inline constexpr const char* kDealCurrency = "Prefabs/Shop/ShopUIItemDailyDealCurrency";
inline constexpr const char* kDealLocked = "Prefabs/Shop/ShopUIItemDailyDealLocked";
inline constexpr const char* kPurchaseDialogue = "Prefabs/Shop/PurchaseDialogue";
inline constexpr const char* kOfferPrize = "Prefabs/Shop/OfferPrize";

// Registers every template at its address.
void Register(Engine::GameEngine& engine);

}  // namespace Korvane::CxClient::UI::Shop::ShopTemplates
