#pragma once
// The configuration of one unit kind; entry i of GameParam::pirates describes PirateType i.

#include <optional>
#include <string>

#include "shared/model/config/ConfigEnums.h"
#include "shared/serialization/Record.h"

namespace Korvane::CxShared {

struct PirateConfig {
    using PirateType = ::Korvane::CxShared::PirateType;
    using MovementType = ::Korvane::CxShared::MovementType;

    PirateType pirateType{};
    std::optional<std::string> name;
    float size = 0;
    float health = 0;  // at level 1
    float speed = 0;   // world units per second
    float shieldHealth = 0;
    float damage = 0;  // at level 1
    MovementType movementType{};
    float coolDown = 0;

    float getHealth(int level, float upgradeRatio) const;
    float getDamage(int level, float upgradeRatio) const;

    CX_RECORD(PirateConfig, pirateType, name, size, health, speed, shieldHealth, damage, movementType,
              coolDown)
};

}  // namespace Korvane::CxShared
