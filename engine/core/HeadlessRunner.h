#pragma once

#include <functional>
#include <memory>

#include "engine/core/Clock.h"
#include "engine/core/GameEngine.h"

namespace Korvane::Engine {

// An engine on a virtual clock, stepped by hand: each frame advances the clock by a fixed
// frame time, so a test can run twelve seconds of game time at once and get the same frames
// every time.
class HeadlessRunner {
public:
    explicit HeadlessRunner(EngineOptions options = DefaultOptions(), double frameSeconds = 1.0 / 60.0);

    // In-memory storage, no data folder, no echo of the log.
    static EngineOptions DefaultOptions();

    GameEngine& Engine() { return *engine_; }
    VirtualClock& Clock() { return *clock_; }
    double FrameSeconds() const { return frameSeconds_; }
    void SetFrameSeconds(double seconds) { frameSeconds_ = seconds; }

    // Advances the clock by one frame time and runs the frame.
    void Step();
    void Step(int frames);
    // Steps until at least `seconds` of clock time have passed.
    void RunFor(double seconds);
    // Steps until the condition holds (checked after each frame) or `maxSeconds` have passed;
    // returns whether it holds.
    bool RunUntil(const std::function<bool()>& condition, double maxSeconds);

private:
    std::shared_ptr<VirtualClock> clock_;
    double frameSeconds_;
    std::unique_ptr<GameEngine> engine_;
};

}  // namespace Korvane::Engine
