#pragma once

#include <mutex>

#include "engine/core/Clock.h"

namespace Korvane::Engine {

// The system's time, or, while fast, time that moves only when the frame loop waits: each frame then
// takes its whole frame time at once and the frames run back to back, so a minute of game time
// passes in as long as its frames take to compute. Monotonic and wall time move on together and
// never go back, so the wall time stays ahead by what the fast frames skipped. Safe to read from
// any thread.
class PacedClock final : public IClock {
public:
    double MonotonicSeconds() const override;
    double WallMilliseconds() const override;
    void SleepUntil(double seconds) override;
    void SetFast(bool fast);
    bool Fast() const;

private:
    SystemClock system_;
    mutable std::mutex mutex_;
    bool fast_ = false;
    double offset_ = 0.0;        // added to the system's monotonic and wall time while not fast
    double fastNow_ = 0.0;       // the monotonic time while fast
    double fastWallBase_ = 0.0;  // wall milliseconds minus monotonic milliseconds while fast
};

}  // namespace Korvane::Engine
