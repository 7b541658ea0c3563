/*
 * Turns clock readings into each frame's clamped and scaled deltas and their running totals.
 */
#include "engine/core/FrameTime.h"

#include <algorithm>

#include "engine/core/Clock.h"

namespace Korvane::Engine {

double FrameTime::RealtimeSinceStartup() const {
    return clock_ ? clock_->MonotonicSeconds() - startSeconds_ : 0.0;
}

void FrameTime::BeginFrame(double monotonicNow) {
    ++frameSerial_;
    const double raw = std::max(0.0, monotonicNow - lastFrameSeconds_);
    lastFrameSeconds_ = monotonicNow;
    // Clamped before scaling: with the default maximum, a 2-second stall adds 1/3 second of
    // unscaled time.
    unscaledDeltaTime_ = static_cast<float>(std::min(raw, static_cast<double>(maximumDeltaTime_)));
    deltaTime_ = unscaledDeltaTime_ * timeScale_;
    unscaledTime_ += unscaledDeltaTime_;
    time_ += deltaTime_;
}

}  // namespace Korvane::Engine
