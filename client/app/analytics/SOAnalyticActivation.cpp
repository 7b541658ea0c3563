/*
 * Finds or creates the scene's activation client and logs each activation it raises. OnActivated
 * keeps the client and the subscription number, and OnDeactivated uses both to unsubscribe.
 */
#include "client/app/analytics/SOAnalyticActivation.h"

#include <nlohmann/json.hpp>

#include "client/app/analytics/ActivationClient.h"
#include "engine/core/GameEngine.h"

namespace Korvane::CxClient {

void SOAnalyticActivation::Read(const nlohmann::json& fields) {
    clientTemplate_ = fields.value("_clientTemplate", std::string());
}

Engine::Task<void> SOAnalyticActivation::OnActivated(Engine::GameEngine& engine,
                                                     const Analytics::AnalyticsClients& /*clients*/) {
    BuildMap(engine.Log());
    // The template is instantiated only when no client is found, so an existing one is reused.
    auto* client = engine.FindObjectOfType<Analytics::ActivationClient>(true);
    if (!client) {
        Engine::Ref<Engine::GameObject> made = engine.Instantiate(clientTemplate_);
        if (made) {
            // Keeps the new object alive across scene switches.
            engine.DontDestroyOnLoad(*made);
            client = made->GetComponentInChildren<Analytics::ActivationClient>(true);
        }
        if (!client) {
            engine.Log().Error("Activation analytics client template " + clientTemplate_ + " has no client");
            co_return;
        }
        engine.Log().Log("Activation analytics client initialised");
    }
    client_ = client;
    // The handler captures the log pointer, not this adapter, so it does not depend on the asset's
    // lifetime.
    Engine::EngineLog* log = &engine.Log();
    subscription_ = client->Activated.Subscribe([log](const std::string& userProfileId) {
        log->Log("Activation analytics client activated: " + userProfileId);
    });
}

Engine::Task<void> SOAnalyticActivation::OnDeactivated(Engine::GameEngine& /*engine*/) {
    // Get gives null when activation ended without a client, and there is then nothing to
    // unsubscribe.
    if (Analytics::ActivationClient* client = client_.Get())
        client->Activated.Unsubscribe(subscription_);
    client_.Reset();
    subscription_ = 0;
    co_return;
}

}  // namespace Korvane::CxClient
