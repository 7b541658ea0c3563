/*
 * Asks the player to confirm a pack, builds the reward request for it and reads the package name
 * back from the server's answer. The functions share no state; Request and PackageOf agree on one
 * payload type, GiveRewardPurchaseData, which is how an answer is traced to its package.
 */
#include "client/collection/shop/StandInStore.h"

#include <exception>

#include "client/app/GameController.h"
#include "client/app/Logging.h"
#include "shared/net/records/OfferPurchaseRecords.h"

namespace Korvane::CxClient::UI::Shop {

void StandInStore::Offer(const std::string& packageType, std::function<void()> confirmed) {
    IUIElementContainer* elements = GameController::TryGetService<IUIElementContainer>();
    IDialogText* dialog = elements ? elements->GetDialogText(true, true) : nullptr;
    if (!dialog) {
        Utility::Log::Error("No dialog to offer " + packageType, "StandInStore");
        return;
    }
    UIDataDialogText data;
    data.LocKeyDialog = "Shop/StandInStore_Confirm";
    data.LocKeyFirstBtnTxt = "Shop/StandInStore_Take";
    data.LocKeySecondBtnTxt = "UI/UIE_Cancel_Text";
    data.OnClickFirstBtn = [dialog, confirmed = std::move(confirmed)](const std::any&) {
        // The dialog closes before the callback runs, so this close cannot hit something the
        // callback opens.
        dialog->Close(false);
        if (confirmed)
            confirmed();
    };
    data.OnClickSecondBtn = [dialog](const std::any&) { dialog->Close(false); };
    dialog->ShowDialog(data);
}

CxShared::GiveRewardsRequest StandInStore::Request(const std::string& packageType) {
    CxShared::GiveRewardsRequest request;
    request.Reason = CxShared::RewardReason::PurchaseByRealMoney;
    CxShared::GiveRewardPurchaseData pack;
    pack.PackageType = packageType;
    request.AddData(pack);
    return request;
}

std::string StandInStore::PackageOf(const CxShared::GiveRewardsResponse& answer) {
    try {
        // A payload that is not a purchase, one without a package name and one that throws while
        // being read all give the empty result.
        if (auto pack = answer.request.Translate<CxShared::GiveRewardPurchaseData>())
            return pack->PackageType.value_or("");
    } catch (const std::exception& error) {
        Utility::Log::Warn(std::string("An unreadable purchase answer: ") + error.what(), "StandInStore");
    }
    return {};
}

}  // namespace Korvane::CxClient::UI::Shop
