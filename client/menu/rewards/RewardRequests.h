#pragma once
// The requests the chest and reward screens send. By default they go out through the connection's
// request senders (NetReqHandler) with the time-out flag set; tests give their own.

#include <memory>

#include "shared/net/records/RewardRecords.h"

namespace Korvane::CxClient {

class IRewardRequests {
public:
    virtual ~IRewardRequests() = default;
    // The reward to claim, on ConsumeReward (41).
    virtual void SendConsumeReward(const CxShared::UnconsumedReward& reward) = 0;
    // A chest of a slot to open, on OpenChest (34).
    virtual void SendOpenChest(const CxShared::GiveRewardsRequest& request) = 0;
    // An empty profile request, on GetProfile (4).
    virtual void SendGetProfile() = 0;
};

// The requests every screen uses unless given others.
IRewardRequests& RewardRequests();
// Null puts the connection's senders back.
void SetRewardRequests(std::shared_ptr<IRewardRequests> requests);

}  // namespace Korvane::CxClient
