/*
 * Turns the start call and item usage into calls on one design-event client, held by reference, so
 * that client must outlive this service.
 */
#include "client/app/analytics/AnalyticsDesignEvents.h"

#include <fmt/format.h>

namespace Korvane::CxClient::Analytics {

void AnalyticsDesignEvents::InitAnalytics() {
    client_.Initialize();
}

void AnalyticsDesignEvents::ItemUsage(int arenaIndex, const std::string& itemName, BattleResult usageType) {
    // Arena 2 and item "Knight" give "Pick:2:Knight" here.
    if (usageType == BattleResult::InGame)
        client_.NewDesignEvent(fmt::format("Pick:{}:{}", arenaIndex, itemName), 1.0f);
    else if (usageType == BattleResult::Win)
        client_.NewDesignEvent(fmt::format("Win:{}:{}", arenaIndex, itemName), 1.0f);
}

}  // namespace Korvane::CxClient::Analytics
