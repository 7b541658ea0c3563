#pragma once
// The one level-scaling formula of cards and units. Every peer of a battle must round the
// same way: the power and the product are taken in double, then rounded once to float.

#include <array>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>

namespace Korvane::CxShared {

// upgradeRatio^exponent in double. The battle asks for it many times a tick with a few levels and
// one ratio, so the powers of the last ratio are kept per thread (the same bits std::pow gives).
inline double LevelFactor(float upgradeRatio, int exponent) {
    constexpr int kKept = 32;
    struct Powers {
        std::uint32_t ratioBits = 0;
        bool any = false;
        std::array<double, kKept> factor{};
        std::array<bool, kKept> known{};
    };
    thread_local Powers powers;
    if (exponent < 0 || exponent >= kKept)
        return std::pow(static_cast<double>(upgradeRatio), static_cast<double>(exponent));
    const std::uint32_t bits = std::bit_cast<std::uint32_t>(upgradeRatio);
    if (!powers.any || powers.ratioBits != bits) {
        powers.ratioBits = bits;
        powers.any = true;
        powers.known.fill(false);
    }
    const auto i = static_cast<std::size_t>(exponent);
    if (!powers.known[i]) {
        powers.factor[i] = std::pow(static_cast<double>(upgradeRatio), static_cast<double>(exponent));
        powers.known[i] = true;
    }
    return powers.factor[i];
}

inline float ScaleToLevel(float base, int level, float upgradeRatio) {
    // level - 1 with the wrap of 32-bit arithmetic, so that no level is undefined behaviour.
    const int exponent = static_cast<int>(static_cast<std::uint32_t>(level) - 1u);
    return static_cast<float>(LevelFactor(upgradeRatio, exponent) * static_cast<double>(base));
}

}  // namespace Korvane::CxShared
