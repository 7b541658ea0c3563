#pragma once
// The harbor mission commands as the screens around the harbor tab run them (island choice,
// report): each runs through the command runner, and a success rebuilds the live tab and raises
// the player record's change event. Every call returns the command's status. Main thread only.

#include "shared/commands/CommandStatusCode.h"
#include "shared/model/factory/HarborShipMission.h"

namespace Korvane::CxClient {

class HarborCommands {
public:
    // Sends the ship of `mission` to its island (the content is the mission as the island choice
    // and the equip screen prepared it).
    static CxShared::CommandStatusCode Dispatch(const CxShared::HarborShipMission& mission);
    static CxShared::CommandStatusCode Return(int index);          // "MissionReturn"
    static CxShared::CommandStatusCode ClaimResources(int index);  // "MissionClaimResources"
    static CxShared::CommandStatusCode RecoverShip(int index);     // "MissionRecoverShip"
    static CxShared::CommandStatusCode AbandonLoad(int index);     // "MissionFailure"

private:
    static CxShared::CommandStatusCode Done(CxShared::CommandStatusCode status);
};

}  // namespace Korvane::CxClient
