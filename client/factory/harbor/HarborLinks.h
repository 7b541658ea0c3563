#pragma once
// What the harbor tab calls outside itself, as one narrow interface: the floating message of the
// factory screen, the island choice and the report screens, and the mission-state poll request.
// `FactoryScreenLinks` is the real one; tests give their own. Main thread only.

#include <memory>

#include "client/app/localization/LocalizedString.h"
#include "shared/model/config/FactoryConfig.h"

namespace Korvane::CxClient {

class FactoryHarbor;

class IHarborLinks {
public:
    virtual ~IHarborLinks() = default;
    virtual void ShowFloatingMessage(const Engine::LocalizedString& /*message*/) {}
    // The island choice for a ship waiting for a command.
    virtual void OpenIslandSelection(FactoryHarbor& /*harbor*/, int /*index*/) {}
    // The report of a mission in any other state; `island` is null when the configuration lacks it.
    virtual void OpenShipReport(FactoryHarbor& /*harbor*/, const CxShared::IslandConfig* /*island*/,
                                int /*index*/) {}
    // An empty request on the mission-state route.
    virtual void SendMissionStatesRequest() = 0;
};

}  // namespace Korvane::CxClient
