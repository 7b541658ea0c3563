#pragma once
// What a confirmed purchase in coins or gems does, named by each widget's asset: the soft-currency
// handler runs the shared purchase command on the cached record and claims the rewards at once;
// the chest handler asks the server to open a shop chest. Both then tell the shop screen.

#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "engine/assets/DataAsset.h"
#include "shared/model/shop/ShopItem.h"

namespace Korvane::CxClient::UI::Shop {

class PurchaseHandler : public Engine::DataAsset {
public:
    // The handlers carry no settings.
    void Read(const nlohmann::json&) override {}
    virtual void Purchase(const CxShared::ShopItem& data) const = 0;
};

class SOPurchaseHandlerSoftCurrency final : public PurchaseHandler {
public:
    static constexpr std::string_view kAssetType = "SOPurchaseHandlerSoftCurrency";
    static constexpr const char* kPurchaseCommand = "PurchaseByInGameCurrencyAndAddReward";
    static constexpr const char* kConsumeCommand = "ConsumeReward";

    // Stops silently unless the purchase succeeds; then claims every reward entry by its type and,
    // when one was claimed, raises the record's change event and shows the purchase.
    void Purchase(const CxShared::ShopItem& data) const override;
};

class SOPurchaseHandlerChest final : public PurchaseHandler {
public:
    static constexpr std::string_view kAssetType = "SOPurchaseHandlerChest";
    // The screen reference of the chest-opening screen (UIComponentReferences).
    static constexpr const char* kChestOpenScreen = "PanelChestOpen";

    // Opens the chest-opening screen first when the gems cover a shop chest's price, sends the
    // open request on OpenChest and shows the purchase without waiting for the answer.
    void Purchase(const CxShared::ShopItem& data) const override;
};

}  // namespace Korvane::CxClient::UI::Shop
