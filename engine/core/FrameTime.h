#pragma once

#include <cstdint>

namespace Korvane::Engine {

// The time of the current frame. Scaled values follow the time scale; unscaled ones do not.
// Deltas are clamped to MaximumDeltaTime so that a stall (a debugger, a suspended process) does
// not turn into one giant step of game time.
class FrameTime {
public:
    float DeltaTime() const { return deltaTime_; }
    float UnscaledDeltaTime() const { return unscaledDeltaTime_; }
    // Seconds of scaled game time since the engine started.
    double Time() const { return time_; }
    // Seconds of unscaled frame time since the engine started.
    double UnscaledTime() const { return unscaledTime_; }
    // Seconds of real time since the engine started, read from the clock at any moment.
    double RealtimeSinceStartup() const;
    float TimeScale() const { return timeScale_; }
    void SetTimeScale(float scale) { timeScale_ = scale < 0.0f ? 0.0f : scale; }
    float MaximumDeltaTime() const { return maximumDeltaTime_; }
    void SetMaximumDeltaTime(float seconds) { maximumDeltaTime_ = seconds; }
    // Frames completed so far; 0 during the first frame.
    std::int64_t FrameCount() const { return frameCount_; }
    // Frames begun so far: a wait begun at serial s ends at the earliest in the frame that
    // raises it above s, whether it began inside a frame or between two.
    std::int64_t FrameSerial() const { return frameSerial_; }

private:
    friend class GameEngine;
    void BeginFrame(double monotonicNow);
    void EndFrame() { ++frameCount_; }

    const class IClock* clock_ = nullptr;
    double startSeconds_ = 0.0;
    double lastFrameSeconds_ = 0.0;
    float deltaTime_ = 0.0f;
    float unscaledDeltaTime_ = 0.0f;
    double time_ = 0.0;
    double unscaledTime_ = 0.0;
    float timeScale_ = 1.0f;
    float maximumDeltaTime_ = 1.0f / 3.0f;
    std::int64_t frameCount_ = 0;
    std::int64_t frameSerial_ = 0;
};

}  // namespace Korvane::Engine
