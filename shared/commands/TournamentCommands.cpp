/*
 * Charges the active tournament's cost in gems and clears its win and loss counts, changing
 * nothing when it refuses.
 */
#include "shared/commands/TournamentCommands.h"

#include "shared/commands/CommandSupport.h"
#include "shared/model/profile/PlayerProfile.h"

namespace Korvane::CxShared {

using CommandSupport::Respond;

CommandResponse TournamentCommand::RestartTournament(const CommandArgs& args) {
    PlayerProfile& profile = args.ProfileRef();
    if (!profile.tournamentStatus || !profile.tournamentStatus->activeTournament) {
        return Respond(CommandStatusCode::Invalid);
    }
    TournamentStatus& status = *profile.tournamentStatus;
    const int cost = status.activeTournament->cost;
    // A balance equal to the cost is enough: 30 gems pay a cost of 30 and leave 0, while 29 are
    // refused.
    if (profile.gem < cost)
        return Respond(CommandStatusCode::HaveNotEnoughResources);

    // Taken directly: the restart raises no resource-change event.
    profile.gem = CommandSupport::WrappingAdd(profile.gem, CommandSupport::Negated(cost));
    status.currentLoose = 0;
    status.currentWin = 0;
    return Respond(CommandStatusCode::Succeeded);
}

}  // namespace Korvane::CxShared
