/*
 * Shares one virtual clock with the engine and moves it by the frame time before each frame; the
 * longer runs all go through Step().
 */
#include "engine/core/HeadlessRunner.h"

#include <cmath>

namespace Korvane::Engine {

EngineOptions HeadlessRunner::DefaultOptions() {
    EngineOptions options;
    options.persistentStorage = false;
    options.echoLog = false;
    options.targetFrameRate = 0;
    return options;
}

HeadlessRunner::HeadlessRunner(EngineOptions options, double frameSeconds)
    : clock_(std::make_shared<VirtualClock>()), frameSeconds_(frameSeconds) {
    options.clock = clock_;
    engine_ = std::make_unique<GameEngine>(std::move(options));
}

void HeadlessRunner::Step() {
    // Must come before the engine's step, which reads the clock to get its delta.
    clock_->Advance(frameSeconds_);
    engine_->Step();
}

void HeadlessRunner::Step(int frames) {
    for (int i = 0; i < frames; ++i)
        Step();
}

// At 1/60 s per frame, 0.5 s runs 30 frames.
void HeadlessRunner::RunFor(double seconds) {
    const double until = clock_->MonotonicSeconds() + seconds;
    // A small tolerance keeps accumulated rounding from adding a frame.
    while (clock_->MonotonicSeconds() + 1e-9 < until)
        Step();
}

// A condition that already holds returns true without running a frame, even when maxSeconds is 0.
bool HeadlessRunner::RunUntil(const std::function<bool()>& condition, double maxSeconds) {
    const double until = clock_->MonotonicSeconds() + maxSeconds;
    while (!condition()) {
        if (clock_->MonotonicSeconds() >= until)
            return false;
        Step();
    }
    return true;
}

}  // namespace Korvane::Engine
