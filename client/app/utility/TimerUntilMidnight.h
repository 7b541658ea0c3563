#pragma once

#include <string>

#include "engine/core/Ref.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/ui/LocalizedLabel.h"

namespace Korvane::Utility {

// Keeps the label parameter "TIMER" at the time left until the next local midnight, "H:mm:ss"
// (hours without leading zero), refreshed every frame.
class TimerUntilMidnight : public Engine::Component {
public:
    Engine::Ref<Engine::LocalizedLabel> paramManager;

    static std::string TimeLeft(const Engine::LocalTime& now);

protected:
    void Awake() override;
    void Update() override;
};

}  // namespace Korvane::Utility
