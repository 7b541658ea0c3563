#pragma once
// What the main menu sends to the server. The menu talks to this narrow interface so that a
// test can record the requests; the client's is NetMenuRequests, through the request senders.

#include "shared/net/records/BattleRecords.h"

namespace Korvane::CxClient {

class IMenuRequests {
public:
    virtual ~IMenuRequests() = default;
    // StartBattle 7, without the time-out flag.
    virtual void SendStartBattle(const CxShared::StartBattleRequest& request) = 0;
    // DontStartBattle 9, an empty body, with the time-out flag.
    virtual void SendDontStartBattle() = 0;
    // UnconsumedRewards 35, an empty body, with the time-out flag.
    virtual void SendUnconsumedRewards() = 0;
};

class NetMenuRequests final : public IMenuRequests {
public:
    void SendStartBattle(const CxShared::StartBattleRequest& request) override;
    void SendDontStartBattle() override;
    void SendUnconsumedRewards() override;

    static NetMenuRequests& Shared();
};

}  // namespace Korvane::CxClient
