/*
 * Scales a unit's level 1 health and damage by upgradeRatio^(level - 1): health 100 at ratio 1.5
 * and level 3 becomes 225.
 */
#include "shared/model/config/PirateConfig.h"

#include "shared/model/config/LevelScaling.h"

namespace Korvane::CxShared {

float PirateConfig::getHealth(int level, float upgradeRatio) const {
    return ScaleToLevel(health, level, upgradeRatio);
}

float PirateConfig::getDamage(int level, float upgradeRatio) const {
    return ScaleToLevel(damage, level, upgradeRatio);
}

}  // namespace Korvane::CxShared
