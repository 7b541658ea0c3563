#pragma once
// The factory screens as the response handlers reach them. Install it with
// NetResHandler::SetServices (its `factoryScreens` member). Main thread only.

#include "client/net/handlers/ResponseServices.h"

namespace Korvane::CxClient {

class FactoryScreens final : public IFactoryScreens {
public:
    // Hands the reply to the live harbor tab; nothing happens while it is hidden or absent.
    void UpdateAllMissionsRecieved(const std::vector<std::optional<CxShared::HarborShipMission>>& missions) override;
};

}  // namespace Korvane::CxClient
