#pragma once

#include "shared/model/config/ConfigEnums.h"
#include "shared/serialization/Record.h"

namespace Korvane::CxShared {

// How often the player has played one card kind.
struct WeaponStat {
    WeaponType type{};
    int usageCount = 0;

    CX_RECORD(WeaponStat, type, usageCount)
};

}  // namespace Korvane::CxShared
