#pragma once
// The store for packs priced in real money. No payment service exists on this platform, so a
// stand-in takes its place: it tells the player that nothing is charged here, and on their word
// asks the server for the pack (a reward request of the reason PurchaseByRealMoney on the chest
// route). The server queues the pack's prizes and answers on the consume route; the answer marks
// the pack bought in the cached catalogue and shows the prizes to claim (client/net's handler).

#include <functional>
#include <string>

#include "shared/net/records/RewardRecords.h"

namespace Korvane::CxClient::UI::Shop {

class StandInStore {
public:
    // The confirmation dialog; `confirmed` runs when the player takes the pack.
    static void Offer(const std::string& packageType, std::function<void()> confirmed);
    // The request for the pack.
    static CxShared::GiveRewardsRequest Request(const std::string& packageType);
    // The package an answer is about: its request's payload, or empty when it is not a purchase.
    static std::string PackageOf(const CxShared::GiveRewardsResponse& answer);
};

}  // namespace Korvane::CxClient::UI::Shop
