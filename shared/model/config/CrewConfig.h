#pragma once
// The configuration of one crew kind; entry i of GameParam::crews belongs to CrewType i.

#include <optional>
#include <string>

#include "shared/model/config/ConfigEnums.h"
#include "shared/serialization/Record.h"

namespace Korvane::CxShared {

struct CrewConfig {
    using Type = CrewConfigType;

    Type type{};
    std::optional<std::string> avatar;
    float healthBoost = 0;
    float damageBoost = 0;
    float cooldownBoost = 0;
    float speedBoost = 0;
    float clevernessBoost = 0;
    float engineBoost = 0;
    float repairRate = 0;
    float fireFightingRate = 0;

    CX_RECORD(CrewConfig, type, avatar, healthBoost, damageBoost, cooldownBoost, speedBoost, clevernessBoost,
              engineBoost, repairRate, fireFightingRate)
};

}  // namespace Korvane::CxShared
