#pragma once
// A battle crew member. Its state, health and gun are private and it never travels; the
// boosts come from the crew configuration of its kind.

#include "shared/model/config/ConfigEnums.h"
#include "shared/serialization/Record.h"

namespace Korvane::CxShared {

struct GameParam;

class Crew {
public:
    using State = CrewState;

    CrewType crewType{};
    bool autofire = false;
    double coolDownTimestamp = 0;

    void reset() {
        gunId = -1;
        crewState = State::None;
    }
    bool isAvailable() const { return crewState != State::Moving; }
    void setState(State state) { crewState = state; }
    State getState() const { return crewState; }
    void setGunId(int id) { gunId = id; }
    int getGunId() const { return gunId; }
    bool isAutoFire() const { return autofire; }
    float getHealth() const { return health; }

    // Read the crews entry at crewType; an index outside the list is an error.
    float getCoolDownBoost(const GameParam& gameParam) const;
    float getDamageBoost(const GameParam& gameParam) const;
    float getHealthBoost(const GameParam& gameParam) const;
    float getCleverness(const GameParam& gameParam) const;
    float getSpeedBoost(const GameParam& gameParam) const;  // speedBoost + 1

    // Only the public members are part of the record.
    CX_RECORD(Crew, crewType, autofire, coolDownTimestamp)

private:
    State crewState = State::None;
    float health = 1;
    int gunId = -1;
};

}  // namespace Korvane::CxShared
