#pragma once

#include <array>
#include <cstdint>

namespace Korvane::CxShared {

// The seeded generator both peers run: Knuth's subtractive method in its widely published
// variant (seed constant 161803398, 55 live state entries filled in steps of 21, four mixing
// passes). Every seeded draw must reproduce the other peers' sequence bit for bit, so all state
// arithmetic wraps modulo 2^32 (done in unsigned arithmetic, never signed overflow).
//
// One generator per thread; no lock. Copying a generator copies its position in the sequence.
class Random {
public:
    static constexpr std::int32_t MaxValue = 2147483647;
    static constexpr std::size_t StateSize = 56;  // entry 0 is never read
    using State = std::array<std::int32_t, StateSize>;

    // Seeded from a non-repeatable system source; for draws nothing has to repeat.
    Random();
    explicit Random(std::int32_t seed);

    // Restarts the sequence of `seed` in place, as a freshly constructed Random(seed) would.
    void Reseed(std::int32_t seed) noexcept;

    // One raw draw in [0, MaxValue).
    std::int32_t Next() noexcept;
    // In [0, maxValue); one draw. Throws std::invalid_argument for a negative maxValue.
    std::int32_t Next(std::int32_t maxValue);
    // In [minValue, maxValue), minValue when they are equal; one draw, two when the range exceeds
    // MaxValue. Throws std::invalid_argument when minValue > maxValue; the state is unchanged then.
    std::int32_t Next(std::int32_t minValue, std::int32_t maxValue);
    // In [0, 1); one draw.
    double NextDouble() noexcept;

    // Inspection (state hashing, determinism checks).
    const State& GetState() const noexcept { return seedArray_; }
    std::int32_t Inext() const noexcept { return inext_; }
    std::int32_t Inextp() const noexcept { return inextp_; }
    // Raw draws since the seeding: with the seed, the whole state (the state hash reads this
    // instead of the 56 entries).
    std::uint32_t Draws() const noexcept { return draws_; }

    friend bool operator==(const Random&, const Random&) = default;

private:
    std::int32_t InternalSample() noexcept;
    double Sample() noexcept;
    double SampleForLargeRange() noexcept;

    State seedArray_{};
    std::int32_t inext_ = 0;
    std::int32_t inextp_ = 21;
    std::uint32_t draws_ = 0;
};

}  // namespace Korvane::CxShared
