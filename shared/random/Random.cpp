#include "shared/random/Random.h"

#include <cstdint>
#include <limits>
#include <random>
#include <stdexcept>

namespace Korvane::CxShared {
namespace {

constexpr std::int32_t kSeed = 161803398;
// The double nearest to 1/MaxValue; a sample is one multiplication by it, never a division.
constexpr double kInvMax = 1.0 / Random::MaxValue;

constexpr std::int32_t WrapSub(std::int32_t a, std::int32_t b) noexcept {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}
constexpr std::int32_t WrapAdd(std::int32_t a, std::int32_t b) noexcept {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}
// "if (v < 0) v += MaxValue", without a branch: the sign is a coin flip during seeding, and a
// mispredicted branch per step would dominate the cost of a reseed.
constexpr std::int32_t LiftNegative(std::int32_t v) noexcept {
    return WrapAdd(v, (v >> 31) & Random::MaxValue);
}

// Index order of the fill loop, so reseeding (every battle tick) does no division.
constexpr auto kFillIndex = [] {
    std::array<std::uint8_t, 55> t{};
    for (int i = 1; i < 55; ++i)
        t[i] = static_cast<std::uint8_t>((21 * i) % 55);
    return t;
}();

}  // namespace

Random::Random() : Random(static_cast<std::int32_t>(std::random_device{}())) {}

Random::Random(std::int32_t seed) {
    Reseed(seed);
}

void Random::Reseed(std::int32_t seed) noexcept {
    const std::int32_t subtraction =
        seed == std::numeric_limits<std::int32_t>::min() ? MaxValue : (seed < 0 ? -seed : seed);
    std::int32_t mj = kSeed - subtraction;
    seedArray_[0] = 0;
    seedArray_[55] = mj;
    std::int32_t mk = 1;
    for (int i = 1; i < 55; ++i) {
        const int ii = kFillIndex[i];
        seedArray_[ii] = mk;
        mk = LiftNegative(WrapSub(mj, mk));
        mj = seedArray_[ii];
    }
    // Each pass: state[i] -= state[1 + (i + 30) % 55], which is state[i + 31] for i <= 24 and
    // state[i - 24] after that; split so the compiler sees plain offsets.
    std::int32_t* s = seedArray_.data();
    for (int pass = 0; pass < 4; ++pass) {
        for (int i = 1; i <= 24; ++i)
            s[i] = LiftNegative(WrapSub(s[i], s[i + 31]));
        for (int i = 25; i <= 55; ++i)
            s[i] = LiftNegative(WrapSub(s[i], s[i - 24]));
    }
    inext_ = 0;
    inextp_ = 21;
    draws_ = 0;
}

std::int32_t Random::InternalSample() noexcept {
    std::int32_t a = inext_ + 1;
    if (a >= 56)
        a = 1;
    std::int32_t b = inextp_ + 1;
    if (b >= 56)
        b = 1;
    std::int32_t v = WrapSub(seedArray_[a], seedArray_[b]);
    // MaxValue becomes MaxValue - 1; a negative v becomes v + MaxValue (never MaxValue).
    v -= static_cast<std::int32_t>(v == MaxValue);
    v = LiftNegative(v);
    seedArray_[a] = v;
    inext_ = a;
    inextp_ = b;
    ++draws_;
    return v;
}

double Random::Sample() noexcept {
    return InternalSample() * kInvMax;
}

double Random::SampleForLargeRange() noexcept {
    std::int64_t result = InternalSample();
    if (InternalSample() % 2 == 0)
        result = -result;
    double d = static_cast<double>(result);
    d += static_cast<double>(MaxValue - 1);
    d /= 2.0 * static_cast<double>(MaxValue) - 1.0;
    return d;
}

std::int32_t Random::Next() noexcept {
    return InternalSample();
}

std::int32_t Random::Next(std::int32_t maxValue) {
    if (maxValue < 0) {
        throw std::invalid_argument("'maxValue' must be greater than or equal to zero.");
    }
    return static_cast<std::int32_t>(Sample() * maxValue);
}

std::int32_t Random::Next(std::int32_t minValue, std::int32_t maxValue) {
    if (minValue > maxValue) {
        throw std::invalid_argument("'minValue' cannot be greater than maxValue.");
    }
    const std::int64_t range = static_cast<std::int64_t>(maxValue) - minValue;
    if (range <= MaxValue) {
        return static_cast<std::int32_t>(Sample() * static_cast<double>(range)) + minValue;
    }
    // d is in [0, 1), so the product lies in [0, range) and the sum in [min, max): no overflow.
    const auto scaled = static_cast<std::int64_t>(SampleForLargeRange() * static_cast<double>(range));
    return static_cast<std::int32_t>(scaled + minValue);
}

double Random::NextDouble() noexcept {
    return Sample();
}

}  // namespace Korvane::CxShared
