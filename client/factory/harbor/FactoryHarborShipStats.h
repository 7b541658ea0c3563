#pragma once
// The ship stat panel: a ship type's numbers (island choice), or a mission's numbers with its
// endurance counting down (report screen).

#include "engine/Engine.h"
#include "engine/PresentationLayer.h"
#include "shared/model/config/ConfigEnums.h"

namespace Korvane::CxClient {

class FactoryHarborShipStats : public Engine::Component {
public:
    Engine::Ref<Engine::UiText> speed, damage, radar, luck, endurance, health, capacity;
    Engine::Ref<Engine::UiImage> healthFillImage, enduranceFillImage;
    int missionId = -1;

    // The number of stat t at grade v (the factory constants of the cached configuration).
    static float makeItNumerical(CxShared::ShipStatType t, CxShared::StatValue v);

    void SetData(CxShared::HarborShipType ship);
    void SetDataInReport(int mission);
    void OnDisable() override {
        StopAllRoutines();
        timerRunning_ = false;
    }

private:
    Engine::Routine EnduranceTimer();
    // One tick; false when the mission is gone.
    bool UpdateEndurance();
    bool timerRunning_ = false;
};

}  // namespace Korvane::CxClient
