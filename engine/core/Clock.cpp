/*
 * Gives the engine real time or time moved by hand. The real clock measures from its construction,
 * so its monotonic time starts near 0; the virtual one guards its time with a mutex and moves it
 * only forward.
 */
#include "engine/core/Clock.h"

#include <thread>

namespace Korvane::Engine {

SystemClock::SystemClock() : origin_(std::chrono::steady_clock::now()) {}

double SystemClock::MonotonicSeconds() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - origin_).count();
}

double SystemClock::WallMilliseconds() const {
    return std::chrono::duration<double, std::milli>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// Takes a point in time, not a duration: one already past returns at once.
void SystemClock::SleepUntil(double seconds) {
    const double wait = seconds - MonotonicSeconds();
    if (wait > 0.0)
        std::this_thread::sleep_for(std::chrono::duration<double>(wait));
}

VirtualClock::VirtualClock(double wallStartMilliseconds) : wallStart_(wallStartMilliseconds) {}

double VirtualClock::MonotonicSeconds() const {
    std::lock_guard lock(mutex_);
    return now_;
}

double VirtualClock::WallMilliseconds() const {
    std::lock_guard lock(mutex_);
    // With a start of 1.7e12, 2.5 seconds in reads 1700000002500.
    return wallStart_ + now_ * 1000.0;
}

void VirtualClock::SleepUntil(double seconds) {
    std::lock_guard lock(mutex_);
    if (seconds > now_)
        now_ = seconds;
}

void VirtualClock::Advance(double seconds) {
    std::lock_guard lock(mutex_);
    if (seconds > 0.0)
        now_ += seconds;
}

}  // namespace Korvane::Engine
