/*
 * Stores a step index as the player's tutorial position once the step is found and marked as
 * saved.
 */
#include "shared/commands/TutorialCommands.h"

#include "shared/commands/CommandSupport.h"
#include "shared/model/config/TutorialStep.h"
#include "shared/model/profile/PlayerProfile.h"

namespace Korvane::CxShared {

using CommandSupport::Respond;

CommandResponse TutorialCommand::UpdateTutorialStep(const CommandArgs& args) {
    const int index = args.GetContent<int>();
    PlayerProfile& profile = args.ProfileRef();
    const TutorialStep* step = CommandSupport::At(args.TutorialStepsRef().steps, index);
    if (step == nullptr)
        return Respond(CommandStatusCode::Invalid);
    if (!step->shouldSaved)
        return Respond(CommandStatusCode::InvalidArgs);

    // The stored position is not compared: from 7, an index of 3 is accepted and moves the player
    // back.
    profile.currentTutorialStep = index;
    return Respond(CommandStatusCode::Succeeded);
}

}  // namespace Korvane::CxShared
