#pragma once
// The profile text commands. A player's name is changed through the rename request, not here.

#include "shared/commands/CommandArgs.h"
#include "shared/commands/CommandResponse.h"

namespace Korvane::CxShared {

struct PlayerProfileCommand {
    // No content (any content is ignored); changes nothing and succeeds.
    static CommandResponse UpdateName(const CommandArgs& args);
    // Content string (or null, no bio): the new bio; Invalid for one that is not UTF-8 or is longer
    // than ProfileTextRules::kMaxBioBytes.
    static CommandResponse UpdateBio(const CommandArgs& args);
    // Content string (or null): the new avatar id, one the configuration lists (else Invalid).
    static CommandResponse UpdateAvatar(const CommandArgs& args);
};

}  // namespace Korvane::CxShared
