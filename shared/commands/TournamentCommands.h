#pragma once
// The tournament restart command.

#include "shared/commands/CommandArgs.h"
#include "shared/commands/CommandResponse.h"

namespace Korvane::CxShared {

struct TournamentCommand {
    // No content. Invalid without an active tournament; HaveNotEnoughResources when the gems are
    // below its cost; otherwise the cost is taken and the current run's wins and losses reset.
    static CommandResponse RestartTournament(const CommandArgs& args);
};

}  // namespace Korvane::CxShared
