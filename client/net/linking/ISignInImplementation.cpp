/*
 * Default half of a sign-in: sends the signed-in account and the install id to the server as a
 * link request, then publishes a waiting network state in KCache.
 */
#include "client/net/linking/ISignInImplementation.h"

#include "client/app/NetworkStateData.h"
#include "client/app/cache/KCache.h"
#include "client/net/linking/AccountRequests.h"
#include "engine/core/GameEngine.h"
#include "engine/platform/DeviceInfo.h"

namespace Korvane::CxClient {

std::string ISignInImplementation::DeviceId() {
    Engine::GameEngine* engine = Engine::GameEngine::Current();
    // With no running engine the id is an empty string and the link request still goes out.
    return engine ? engine->Device().InstallId() : std::string();
}

void ISignInImplementation::SendDataToServer() {
    AccountRequests().SendLinkAccount(CxShared::LinkAccountRequestDTO(GetData(), DeviceId()));
    Utility::Cache::KCache::NetworkState().SetValue(std::make_shared<Network::NetworkStateData>(
        Network::NetworkState::WaitingForResponse, "SignInImplementation : SendDataToServer"));
}

}  // namespace Korvane::CxClient
