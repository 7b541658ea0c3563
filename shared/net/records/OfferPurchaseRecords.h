#pragma once
// The body of a pack bought in the stand-in store: a reward request of the reason
// PurchaseByRealMoney sent on the chest route, whose payload names the package. The server
// answers on the consume route with the rewards it queued.

#include <optional>
#include <string>

#include "shared/net/records/RewardRecords.h"

namespace Korvane::CxShared {

struct GiveRewardPurchaseData : GiveRewardDataBase {
    std::optional<std::string> PackageType;

    CX_RECORD_DERIVED(GiveRewardPurchaseData, GiveRewardDataBase, PackageType)
};

template <>
struct GiveRewardPayload<GiveRewardPurchaseData> {
    static constexpr bool isPayload = true;
    static constexpr RewardReason reason = RewardReason::PurchaseByRealMoney;
};

}  // namespace Korvane::CxShared
