/*
 * Holds the one request sender that the reward screens share, and lets it be swapped. The default
 * forwards each request to the connection with its route.
 */
#include "client/menu/rewards/RewardRequests.h"

#include "client/net/NetReqHandler.h"
#include "shared/net/records/ProfileRecords.h"

namespace Korvane::CxClient {
namespace {

class NetRewardRequests final : public IRewardRequests {
public:
    void SendConsumeReward(const CxShared::UnconsumedReward& reward) override {
        NetReqHandler::sendRequestToServer(reward, CxShared::ServerRoutes::ConsumeReward, true);
    }
    void SendOpenChest(const CxShared::GiveRewardsRequest& request) override {
        NetReqHandler::sendRequestToServer(request, CxShared::ServerRoutes::OpenChest, true);
    }
    void SendGetProfile() override {
        NetReqHandler::sendRequestToServer(CxShared::GetProfileRequest{}, CxShared::ServerRoutes::GetProfile,
                                           true);
    }
};

// A function-local static is built on first use, so callers do not depend on the initialisation
// order of other source files.
std::shared_ptr<IRewardRequests>& Current() {
    static std::shared_ptr<IRewardRequests> current = std::make_shared<NetRewardRequests>();
    return current;
}

}  // namespace

// The reference is good only until SetRewardRequests replaces the sender, so fetch it for each use
// and do not store it.
IRewardRequests& RewardRequests() {
    return *Current();
}

void SetRewardRequests(std::shared_ptr<IRewardRequests> requests) {
    Current() = requests ? std::move(requests) : std::make_shared<NetRewardRequests>();
}

}  // namespace Korvane::CxClient
