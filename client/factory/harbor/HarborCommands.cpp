/*
 * Runs each harbor command by its name through the command runner and hands the status to one
 * shared step, which refreshes the client after a success.
 */
#include "client/factory/harbor/HarborCommands.h"

#include "client/app/Command.h"
#include "client/app/cache/KCache.h"
#include "client/factory/harbor/FactoryHarbor.h"

namespace Korvane::CxClient {

using CxShared::CommandStatusCode;

CommandStatusCode HarborCommands::Done(CommandStatusCode status) {
    // Any other status leaves the tab and the record's listeners untouched and only goes back to
    // the caller. The tab is rebuilt before the event, so listeners find it current; without a
    // live tab the event is still raised.
    if (status == CommandStatusCode::Succeeded) {
        if (FactoryHarbor* harbor = FactoryHarbor::instance())
            harbor->UpdateState();
        Utility::Cache::KCache::OurProfile().Updated();
    }
    return status;
}

CommandStatusCode HarborCommands::Dispatch(const CxShared::HarborShipMission& mission) {
    return Done(Command::Execute("DispatchShip", mission).Status);
}
CommandStatusCode HarborCommands::Return(int index) {
    return Done(Command::Execute("MissionReturn", index).Status);
}
CommandStatusCode HarborCommands::ClaimResources(int index) {
    return Done(Command::Execute("MissionClaimResources", index).Status);
}
CommandStatusCode HarborCommands::RecoverShip(int index) {
    return Done(Command::Execute("MissionRecoverShip", index).Status);
}
CommandStatusCode HarborCommands::AbandonLoad(int index) {
    return Done(Command::Execute("MissionFailure", index).Status);
}

}  // namespace Korvane::CxClient
