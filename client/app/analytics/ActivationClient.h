#pragma once

#include <string>

#include "engine/core/Event.h"
#include "engine/scene/Component.h"

namespace Korvane::CxClient::Analytics {

// The scene object of the activation-reporting client. This build has no activation service, so
// the client is local: Activated is raised by whoever reports an activation (the platform, a
// test) with the user profile id of the activation configuration.
class ActivationClient final : public Engine::Component {
public:
    Engine::Event<const std::string&> Activated;

    void ReportActivation(const std::string& userProfileId) { Activated.Invoke(userProfileId); }
};

}  // namespace Korvane::CxClient::Analytics
