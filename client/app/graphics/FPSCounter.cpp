#include "client/app/graphics/FPSCounter.h"

#include "engine/core/GameEngine.h"

namespace Korvane::CxClient::Tools {

void FPSCounter::Update() {
    const Engine::FrameTime& time = GetEngine().Time();
    const float delta = time.DeltaTime();
    // A frame in which no game time passed (paused, or the first frame) has no rate; counting it
    // would put an infinity or a NaN into the mean.
    if (delta <= 0.0f)
        return;
    timeLeft_ -= delta;
    accum_ += time.TimeScale() / delta;
    ++frames_;
    if (timeLeft_ <= 0.0f) {
        fps_ = accum_ / static_cast<float>(frames_);
        measured_ = true;
        timeLeft_ = updateInterval;
        accum_ = 0;
        frames_ = 0;
    }
}

}  // namespace Korvane::CxClient::Tools
