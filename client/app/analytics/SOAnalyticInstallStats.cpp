#include "client/app/analytics/SOAnalyticInstallStats.h"

#include "engine/core/GameEngine.h"

namespace Korvane::CxClient {

Engine::Task<void> SOAnalyticInstallStats::OnActivated(Engine::GameEngine& engine,
                                                       const Analytics::AnalyticsClients& clients) {
    BuildMap(engine.Log());
    if (!clients.installStats)
        co_return;
    const std::string& id = clients.settings.installStatsApplicationId;
    // No id is the normal case on this platform: nothing to report. A malformed one is a fault.
    if (id.empty()) {
        engine.Log().Log("Install statistics client not started: no application id is set");
        co_return;
    }
    if (!Analytics::AnalyticsSettings::IsValidApplicationId(id)) {
        engine.Log().Error(
            "Install statistics client not started: the application id setting is missing or malformed");
        co_return;
    }
    clients.installStats->Initialize(id);
    engine.Log().Log("Install statistics client initialised");
}

}  // namespace Korvane::CxClient
