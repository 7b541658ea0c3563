#pragma once
// The network-state logger, kept across scene loads. Off the developer switch it destroys its own
// object as soon as it is created, so it logs nothing.

#include "client/app/Singletons.h"
#include "engine/core/Event.h"

namespace Korvane::CxClient::Developer {

class DeveloperOptionObject final
    : public Utility::Singleton::SingletonPersistantExistingComponent<DeveloperOptionObject> {
public:
    // "<last actor> Change Network State to <state>", section "Developer".
    void LogNetworkStat();

protected:
    void OnSingletonAwake() override;
    void OnSingletonDestroy() override;

private:
    Engine::ScopedSubscription<> networkState_;
};

}  // namespace Korvane::CxClient::Developer
