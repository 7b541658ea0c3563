/*
 * Answers each boost query from the configuration entry at crewType, looked up anew on every call,
 * so a changed crewType takes effect at once.
 */
#include "shared/model/config/Crew.h"

#include "shared/model/config/GameParam.h"

namespace Korvane::CxShared {

float Crew::getCoolDownBoost(const GameParam& gameParam) const {
    return gameParam.GetCrewConfig(crewType).cooldownBoost;
}

float Crew::getDamageBoost(const GameParam& gameParam) const {
    return gameParam.GetCrewConfig(crewType).damageBoost;
}

float Crew::getHealthBoost(const GameParam& gameParam) const {
    return gameParam.GetCrewConfig(crewType).healthBoost;
}

float Crew::getCleverness(const GameParam& gameParam) const {
    return gameParam.GetCrewConfig(crewType).clevernessBoost;
}

float Crew::getSpeedBoost(const GameParam& gameParam) const {
    // A configured 0.2 comes back as 1.2 and 0 as 1; the other getters return the raw value.
    return gameParam.GetCrewConfig(crewType).speedBoost + 1.0f;
}

}  // namespace Korvane::CxShared
