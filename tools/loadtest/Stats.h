/*
 * Collects durations from many threads as fractional milliseconds and turns them into percentiles;
 * one mutex guards both the appends and the in-place sorts, so a report may be made while samples
 * still arrive.
 */
#pragma once
// Latency samples and their percentiles for the load tool's report.

#include <algorithm>
#include <chrono>
#include <mutex>
#include <string>
#include <vector>

#include <fmt/format.h>

namespace Korvane::LoadTest {

class Samples {
public:
    void Add(std::chrono::steady_clock::duration d) {
        std::lock_guard lock(mutex_);
        ms_.push_back(std::chrono::duration<double, std::milli>(d).count());
    }
    // "n=…  p50 … p90 … p99 … max … ms", or "none".
    std::string Report() {
        std::lock_guard lock(mutex_);
        if (ms_.empty())
            return "none";
        std::sort(ms_.begin(), ms_.end());
        const auto at = [&](double q) {
            // The index is q times the count, rounded down: with 10 samples p50 reads ms_[5], p90
            // and p99 both read ms_[9]. The clamp keeps q = 1 inside the vector.
            return ms_[std::min(ms_.size() - 1, static_cast<std::size_t>(q * ms_.size()))];
        };
        return fmt::format("n={} p50 {:.2f} p90 {:.2f} p99 {:.2f} max {:.2f} ms", ms_.size(), at(0.5),
                           at(0.9), at(0.99), ms_.back());
    }
    double Percentile(double q) {
        std::lock_guard lock(mutex_);
        if (ms_.empty())
            return 0;
        std::sort(ms_.begin(), ms_.end());
        return ms_[std::min(ms_.size() - 1, static_cast<std::size_t>(q * ms_.size()))];
    }

private:
    std::mutex mutex_;
    std::vector<double> ms_;
};

}  // namespace Korvane::LoadTest
