/*
 * Carries out a confirmed purchase in one of two ways. The soft-currency handler runs commands in
 * order, first the purchase and then one claim per reward entry, and announces the result only
 * after the claims. The chest handler builds a request, may open the chest screen, and sends the
 * request without changing the profile here. Both finish in ShowPurchased, which does nothing when
 * there is no shop view.
 */
#include "client/collection/shop/PurchaseHandlers.h"

#include <exception>

#include "client/app/Command.h"
#include "client/app/Logging.h"
#include "client/app/cache/KCache.h"
#include "client/collection/shop/ShopItems.h"
#include "client/collection/shop/ShopView.h"
#include "client/menu/chests/IChestOpenScreen.h"
#include "client/menu/rewards/RewardRequests.h"
#include "client/ui/screens/UIComponentReferences.h"
#include "shared/commands/CommandContents.h"
#include "shared/commands/CommandStatusCode.h"
#include "shared/model/profile/PlayerProfile.h"
#include "shared/net/records/RewardRecords.h"

namespace Korvane::CxClient::UI::Shop {

using CxShared::ChestType;
using CxShared::CommandStatusCode;
using Utility::Cache::KCache;

namespace {
constexpr const char* kSection = "Shop";

void ShowPurchased(const CxShared::ShopItem& data) {
    if (ShopView* view = ShopView::_())
        view->PackagePurchased(data);
}
}  // namespace

void SOPurchaseHandlerSoftCurrency::Purchase(const CxShared::ShopItem& data) const {
    try {
        CxShared::PackageTypeDTO package;
        package.PackageType = data.PackageType;
        // Nothing has been claimed or announced yet, so a refused purchase leaves the widgets as
        // they were.
        if (Command::Execute(kPurchaseCommand, package).Status != CommandStatusCode::Succeeded)
            return;
        bool claimed = false;
        if (data.RewardEntry) {
            for (const CxShared::RewardEntry& entry : *data.RewardEntry) {
                CxShared::RewardDTO reward;
                reward.RewardType = entry.RewardType;
                // One refused claim does not stop the rest: with two entries, the first refused
                // and the second accepted, the purchase is still shown.
                if (Command::Execute(kConsumeCommand, reward).Status == CommandStatusCode::Succeeded)
                    claimed = true;
            }
        }
        if (!claimed)
            return;
        // Raised once after the loop rather than per claim, and before the widgets react, so
        // listeners see the record with the accepted claims in it.
        KCache::OurProfile().Updated();
        ShowPurchased(data);
    } catch (const std::exception& error) {
        // A rule that cannot run on this record: the record keeps what the commands before it did.
        Utility::Log::Error(std::string("The purchase of ") + data.PackageType.value_or("(none)") +
                                " failed: " + error.what(),
                            kSection);
    }
}

void SOPurchaseHandlerChest::Purchase(const CxShared::ShopItem& data) const {
    const CxShared::RewardEntry* first = FirstReward(data);
    // A package without rewards gives None, which fails the shop chest test below, so no screen
    // opens.
    const ChestType chestType = first ? first->ChestType : ChestType::None;
    CxShared::GiveRewardsRequest request;
    request.Reason = CxShared::RewardReason::Chest;
    CxShared::GiveRewardChestData chest;
    chest.Type = chestType;
    chest.Id = 0;
    request.AddData(chest);

    const auto& profile = KCache::OurProfile().Value();
    const bool shopChest = chestType == ChestType::ChestShop_1 || chestType == ChestType::ChestShop_2 ||
                           chestType == ChestType::ChestShop_3;
    // This condition governs only the screen; the request below is sent either way. The screen is
    // opened and told its chest type before sending, so it is already set up while the request is
    // under way.
    if (shopChest && profile && profile->gem >= data.Price) {
        UIComponentReferences* references = UIComponentReferences::_();
        UIComponent* screen = references ? references->TemplateFor(kChestOpenScreen) : nullptr;
        if (UIComponent* open = screen ? screen->OpenAndGet() : nullptr) {
            if (auto* chestOpen = open->GetGameObject().GetComponent<IChestOpenScreen>())
                chestOpen->Init(chestType);
        }
    }
    RewardRequests().SendOpenChest(request);
    ShowPurchased(data);
}

}  // namespace Korvane::CxClient::UI::Shop
