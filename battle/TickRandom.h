#pragma once
// The tick's seeded generator. Every tick replaces it by a generator of a new seed; most ticks draw
// nothing, so the seeding is done on the first draw. The draws are exactly those of a generator
// created at the reseed.

#include <cstdint>

#include "shared/random/Random.h"

namespace Korvane::CxClient {

class TickRandom {
public:
    void Reseed(std::int32_t seed) noexcept {
        seed_ = seed;
        live_ = false;
    }
    std::int32_t Next(std::int32_t minValue, std::int32_t maxValue) { return Get().Next(minValue, maxValue); }
    std::int32_t Next(std::int32_t maxValue) { return Get().Next(maxValue); }
    double NextDouble() { return Get().NextDouble(); }

    std::int32_t Seed() const noexcept { return seed_; }
    // Whether anything was drawn since the reseed; only then Generator() holds the sequence.
    bool Live() const noexcept { return live_; }
    const CxShared::Random& Generator() const noexcept { return generator_; }

private:
    CxShared::Random& Get() {
        if (!live_) {
            generator_.Reseed(seed_);
            live_ = true;
        }
        return generator_;
    }

    std::int32_t seed_ = 0;
    bool live_ = false;
    CxShared::Random generator_{0};
};

}  // namespace Korvane::CxClient
