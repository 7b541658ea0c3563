/*
 * Runs the life cycle of an analytics adapter: Activate awaits the overridable OnActivated, whose
 * base version builds the handler map that SendEvent searches. An override must call BuildMap
 * itself, or the map stays empty.
 */
#include "client/app/analytics/SOAnalytic.h"

#include "engine/core/GameEngine.h"

namespace Korvane::CxClient {

void SOAnalytic::Read(const nlohmann::json& /*fields*/) {}

Engine::Task<void> SOAnalytic::Activate(Engine::GameEngine& engine,
                                        const Analytics::AnalyticsClients& clients) {
    co_await OnActivated(engine, clients);
}

Engine::Task<void> SOAnalytic::Deactivate(Engine::GameEngine& engine) {
    co_await OnDeactivated(engine);
}

Engine::Task<void> SOAnalytic::OnActivated(Engine::GameEngine& engine, const Analytics::AnalyticsClients&) {
    BuildMap(engine.Log());
    co_return;
}

Engine::Task<void> SOAnalytic::OnDeactivated(Engine::GameEngine&) {
    co_return;
}

// The type name and log serve the error messages of AnalyticHandlerMap::Add.
AnalyticHandlerMap SOAnalytic::CreateMethodMap(Engine::EngineLog& log) {
    return AnalyticHandlerMap(std::string(TypeName()), &log);
}

}  // namespace Korvane::CxClient
