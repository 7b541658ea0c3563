/*
 * On activation it builds the handler map first, then logs the login event; without an event-log
 * client that step is skipped.
 */
#include "client/app/analytics/SOAnalyticLoginEvent.h"

#include "engine/core/GameEngine.h"

namespace Korvane::CxClient {

Engine::Task<void> SOAnalyticLoginEvent::OnActivated(Engine::GameEngine& engine,
                                                     const Analytics::AnalyticsClients& clients) {
    BuildMap(engine.Log());
    if (clients.eventLog)
        clients.eventLog->LogLoginEvent();
    co_return;
}

}  // namespace Korvane::CxClient
