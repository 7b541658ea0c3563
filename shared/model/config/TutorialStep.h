#pragma once
// The tutorial steps of the login configuration, in tutorial order; a player's
// currentTutorialStep is an index into TutorialSteps::steps.

#include <optional>
#include <string>
#include <vector>

#include "shared/model/config/ConfigEnums.h"
#include "shared/serialization/Record.h"

namespace Korvane::CxShared {

struct TutorialStep {
    using StepType = ::Korvane::CxShared::StepType;

    StepType stepType{};
    std::optional<std::string> stepKey;  // e.g. "A_Chest_Click"
    DialogCrewPos stepPos{};
    bool shouldSaved = false;  // reaching the step is stored as the player's currentTutorialStep

    CX_RECORD(TutorialStep, stepType, stepKey, stepPos, shouldSaved)
};

struct TutorialSteps {
    std::optional<std::vector<TutorialStep>> steps;

    CX_RECORD(TutorialSteps, steps)
};

}  // namespace Korvane::CxShared
