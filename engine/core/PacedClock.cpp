/*
 * Switches between the system's time and a simulated time, with one mutex over the state. While
 * fast, SleepUntil moves fastNow_ forward instead of waiting; afterwards offset_ carries the
 * difference.
 */
#include "engine/core/PacedClock.h"

namespace Korvane::Engine {

double PacedClock::MonotonicSeconds() const {
    std::lock_guard lock(mutex_);
    return fast_ ? fastNow_ : system_.MonotonicSeconds() + offset_;
}

double PacedClock::WallMilliseconds() const {
    std::lock_guard lock(mutex_);
    return fast_ ? fastWallBase_ + fastNow_ * 1000.0 : system_.WallMilliseconds() + offset_ * 1000.0;
}

void PacedClock::SleepUntil(double seconds) {
    {
        std::lock_guard lock(mutex_);
        if (fast_) {
            if (seconds > fastNow_)
                fastNow_ = seconds;
            return;
        }
        // The caller's deadline includes offset_, which system_ knows nothing of.
        seconds -= offset_;
    }
    // The lock is released by now, so other threads can read the time during the wait.
    system_.SleepUntil(seconds);
}

void PacedClock::SetFast(bool fast) {
    std::lock_guard lock(mutex_);
    if (fast == fast_)
        return;
    // Leaving with fastNow_ at 160 while the system reads 102 makes offset_ 58, so time goes on
    // from 160.
    if (fast) {
        fastNow_ = system_.MonotonicSeconds() + offset_;
        fastWallBase_ = system_.WallMilliseconds() + offset_ * 1000.0 - fastNow_ * 1000.0;
    } else {
        // Both times go on from where the fast frames left them.
        offset_ = fastNow_ - system_.MonotonicSeconds();
    }
    fast_ = fast;
}

bool PacedClock::Fast() const {
    std::lock_guard lock(mutex_);
    return fast_;
}

}  // namespace Korvane::Engine
