#pragma once
// The tutorial position command.

#include "shared/commands/CommandArgs.h"
#include "shared/commands/CommandResponse.h"

namespace Korvane::CxShared {

struct TutorialCommand {
    // Content int: a tutorial step index. Invalid outside the steps; InvalidArgs for a step that is
    // not saved; otherwise the step becomes the player's position.
    static CommandResponse UpdateTutorialStep(const CommandArgs& args);
};

}  // namespace Korvane::CxShared
