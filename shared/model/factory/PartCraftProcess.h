#pragma once
// One craft or market line, and the records that the factory commands and selection screens
// build from it.

#include <optional>

#include "shared/model/config/PartType.h"
#include "shared/serialization/Record.h"

namespace Korvane::CxShared {

// type is the part being made, or a line marker: AddItem (open, nothing in production),
// Locked (cannot be unlocked yet) or Unlocked (can be unlocked next).
struct PartCraftProcess {
    PartType type{};
    PartType ingredient1{};
    PartType ingredient2{};
    int amount = 0;             // parts being made
    double startTimestamp = 0;  // start of production, ms since 1970 UTC

    CX_RECORD(PartCraftProcess, type, ingredient1, ingredient2, amount, startTimestamp)
};

// Content of the start-craft command: the process to store as craft line `index`.
struct PartCraftProcessCommandDTO {
    std::optional<PartCraftProcess> partProcess;
    int index = 0;

    CX_RECORD(PartCraftProcessCommandDTO, partProcess, index)
};

// A process with the ingredient amounts that the selection screens show.
struct PartCraftProcessSelectPanelDTO : PartCraftProcess {
    int amountGradient1 = 0;
    int amountGradient2 = 0;

    CX_RECORD_DERIVED(PartCraftProcessSelectPanelDTO, PartCraftProcess, amountGradient1, amountGradient2)
};

}  // namespace Korvane::CxShared
