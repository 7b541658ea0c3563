/*
 * Logs network state changes for developers, for as long as the singleton lives. On waking it
 * makes sure the switch is initialised, then either destroys its own object or subscribes to the
 * cached network state.
 */
#include "client/net/developer/DeveloperOptionObject.h"

#include "client/app/Logging.h"
#include "client/app/cache/KCache.h"
#include "client/net/developer/DeveloperOptionChecker.h"
#include "engine/core/GameEngine.h"
#include "shared/serialization/Record.h"

namespace Korvane::CxClient::Developer {

using Utility::Log;

namespace {
// The state's member name, as a log shows an enum.
std::string StateName(Network::NetworkState state) {
    for (const auto& member : CxShared::Serialization::EnumMembers<Network::NetworkState>())
        if (member.value == state)
            return std::string(member.name);
    // A value without a named member is logged as its number.
    return std::to_string(static_cast<int>(state));
}
}  // namespace

void DeveloperOptionObject::OnSingletonAwake() {
    if (_() != this)
        return;  // a second instance: the base destroys it
    if (!DeveloperOptionChecker::Initialized())
        DeveloperOptionChecker::CheckDeveloper(true);
    if (!DeveloperOptionChecker::CheckDeveloper(false)) {
        // With the switch off the object goes before anything is subscribed, so no state change is
        // logged.
        GetEngine().Destroy(&GetGameObject());
        return;
    }
    GetGameObject().SetActive(true);
    // The callback captures this object; OnSingletonDestroy resets the subscription so that it
    // cannot outlive it.
    networkState_ = Engine::ScopedSubscription<>(Utility::Cache::KCache::NetworkState().OnChanged,
                                                 [this] { LogNetworkStat(); });
}

void DeveloperOptionObject::OnSingletonDestroy() {
    networkState_.Reset();
}

void DeveloperOptionObject::LogNetworkStat() {
    const auto& data = Utility::Cache::KCache::NetworkState().Value();
    // Without cached data the actor is empty and the state counts as NoRequest.
    const std::string actor = data && data->LastActor ? *data->LastActor : std::string();
    const std::string state = StateName(data ? data->State : Network::NetworkState::NoRequest);
    Log::Print(actor + " Change Network State to " + state, "Developer");
}

}  // namespace Korvane::CxClient::Developer
