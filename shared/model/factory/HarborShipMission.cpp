/*
 * Computes an epoch inversely proportional to boosted speed: speed 50 with speedBoost 2 gives
 * about 10000.
 */
#include "shared/model/factory/HarborShipMission.h"

namespace Korvane::CxShared {

float HarborShipMission::getEpoch(float speedBoost) const {
    const float perUnit = 1.0f / (static_cast<float>(speed) * speedBoost);
    return perUnit * 1000.0f * 1000.0f;
}

}  // namespace Korvane::CxShared
