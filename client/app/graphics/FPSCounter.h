#pragma once

#include "engine/scene/Component.h"

namespace Korvane::CxClient::Tools {

// The frame-rate meter: the mean of the per-frame rates over each interval of updateInterval
// seconds.
class FPSCounter final : public Engine::Component {
public:
    float updateInterval = 0.5f;

    float FPS() const { return fps_; }
    // Whether an interval has ended; before that FPS() reads 0, which is no measurement.
    bool HasMeasured() const { return measured_; }

protected:
    void Start() override { timeLeft_ = updateInterval; }
    void Update() override;

private:
    float accum_ = 0;
    int frames_ = 0;
    float timeLeft_ = 0;
    float fps_ = 0;
    bool measured_ = false;
};

}  // namespace Korvane::CxClient::Tools
