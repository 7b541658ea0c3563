#pragma once

#include "client/app/analytics/AnalyticsClients.h"
#include "client/app/analytics/AnalyticsServiceEvents.h"

namespace Korvane::CxClient::Analytics {

// The one service of the manager path: it starts the design-event client and reports the cards
// picked for a battle and the cards of a won battle.
class AnalyticsDesignEvents final : public IInit, public IEventItemUsage {
public:
    explicit AnalyticsDesignEvents(IDesignEventClient& client) : client_(client) {}

    void InitAnalytics() override;
    // "Pick:<arena>:<item>" for InGame, "Win:<arena>:<item>" for Win, both with the value 1;
    // nothing for any other result.
    void ItemUsage(int arenaIndex, const std::string& itemName, BattleResult usageType) override;

private:
    IDesignEventClient& client_;
};

}  // namespace Korvane::CxClient::Analytics
