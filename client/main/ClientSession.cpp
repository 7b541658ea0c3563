/*
 * Reads the settings and the active scene from the engine at every call and keeps no copy, so an
 * answer holds for that moment only.
 */
#include "client/main/ClientSession.h"

#include "client/app/scenes/SceneName.h"
#include "client/net/config/SOClientConfig.h"
#include "engine/assets/DataAssetStore.h"
#include "engine/core/GameEngine.h"

namespace Korvane::CxClient::Main {

NetClientSettings ClientSession::ClientConfig() const {
    NetClientSettings settings;
    const SOClientConfig* config = engine_.DataAssets().Get<SOClientConfig>(SOClientConfig::kDefaultName);
    // Without the asset the caller gets a default-constructed NetClientSettings, not an error.
    if (config == nullptr) return settings;
    settings.ServerIP = config->ServerIP;
    settings.ServerPort = config->ServerPort;
    settings.ServerName = config->ServerName;
    settings.UseSSL = config->UseSSL;
    settings.ServerResTimeoutEnabled = config->ServerResTimeoutEnabled;
    return settings;
}

bool ClientSession::LoginPageExists() const {
    const Engine::Scene* active = engine_.Scenes().ActiveScene();
    // A substring match: a scene named "LoginScene2" would count too, and no active scene gives
    // false.
    return active != nullptr && active->Name().find("LoginScene") != std::string::npos;
}

}  // namespace Korvane::CxClient::Main
