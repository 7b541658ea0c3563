#pragma once
// The first scene, "LoginScene": the language selector and the connection as scene objects, and the
// root object GameController with the other services below it, registered in start order.

#include <memory>

#include "client/app/RetryLoginSource.h"
#include "client/app/analytics/AnalyticsClients.h"
#include "client/app/graphics/DisplaySettings.h"
#include "client/main/ClientSession.h"
#include "client/main/ServiceAdapters.h"
#include "client/net/NetCtrl.h"
#include "client/net/NetworkMessage.h"

namespace Korvane::Engine {
class GameEngine;
}

namespace Korvane::CxClient::Main {

inline constexpr const char* kFirstScene = "LoginScene";

// What the services of every (re)built first scene share for the whole run.
class ClientComposition {
public:
    explicit ClientComposition(Engine::GameEngine& engine);

    Engine::GameEngine& engine;
    Analytics::LocalAnalyticsBackend analytics;
    EngineDisplaySettings display;
    std::shared_ptr<ClientSession> session;
    BattleConnectionFlag battle;
    EventBusRetryLoginSource<NetworkMessage, EmptyEventArgs> retryLogin;
};

// Registers the first scene with the engine's scene manager; loading it starts the application.
void RegisterFirstScene(ClientComposition& composition);

}  // namespace Korvane::CxClient::Main
