/*
 * On activation it builds the handler map, then passes the attribution client and the API key from
 * the client settings to the shared scene object's Connect.
 */
#include "client/app/analytics/SOAnalyticAttribution.h"

#include "client/app/analytics/AttributionSceneObject.h"
#include "engine/core/GameEngine.h"

namespace Korvane::CxClient {

Engine::Task<void> SOAnalyticAttribution::OnActivated(Engine::GameEngine& engine,
                                                      const Analytics::AnalyticsClients& clients) {
    BuildMap(engine.Log());
    Analytics::AttributionSceneObject::_()->Connect(clients.attribution, clients.settings.attributionApiKey);
    co_return;
}

}  // namespace Korvane::CxClient
