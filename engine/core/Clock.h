#pragma once

#include <chrono>
#include <mutex>

namespace Korvane::Engine {

// The one source of time for the engine: frame times, timers, time-outs and the wall clock all
// read it, so a test that injects a VirtualClock controls every one of them.
class IClock {
public:
    virtual ~IClock() = default;
    // Monotonic seconds since an arbitrary origin; never goes backwards.
    virtual double MonotonicSeconds() const = 0;
    // Milliseconds since 1970-01-01 UTC.
    virtual double WallMilliseconds() const = 0;
    // Waits (or, for a virtual clock, advances) until the monotonic time reaches `seconds`.
    virtual void SleepUntil(double seconds) = 0;
};

class SystemClock final : public IClock {
public:
    SystemClock();
    double MonotonicSeconds() const override;
    double WallMilliseconds() const override;
    void SleepUntil(double seconds) override;

private:
    std::chrono::steady_clock::time_point origin_;
};

// Time that moves only when told to. Safe to read from any thread.
class VirtualClock final : public IClock {
public:
    // `wallStartMilliseconds` is the wall time at monotonic time 0.
    explicit VirtualClock(double wallStartMilliseconds = 1.7e12);
    double MonotonicSeconds() const override;
    double WallMilliseconds() const override;
    void SleepUntil(double seconds) override;
    void Advance(double seconds);

private:
    mutable std::mutex mutex_;
    double now_ = 0.0;
    double wallStart_;
};

}  // namespace Korvane::Engine
