#pragma once

#include "shared/model/config/ConfigEnums.h"
#include "shared/serialization/Record.h"

namespace Korvane::CxShared {

// One chest slot of the player; a slot whose chestType is None is empty.
struct Chest {
    ::Korvane::CxShared::ChestType chestType{};

    CX_RECORD(Chest, chestType)
};

}  // namespace Korvane::CxShared
