#pragma once
// The one level-scaling formula of cards and units. Every peer of a battle must round the
// same way: the power and the product are taken in double, then rounded once to float.

#include <cmath>
#include <cstdint>

namespace Korvane::CxShared {

inline float ScaleToLevel(float base, int level, float upgradeRatio) {
    // level - 1 with the wrap of 32-bit arithmetic, so that no level is undefined behaviour.
    const int exponent = static_cast<int>(static_cast<std::uint32_t>(level) - 1u);
    const double factor = std::pow(static_cast<double>(upgradeRatio), static_cast<double>(exponent));
    return static_cast<float>(factor * static_cast<double>(base));
}

}  // namespace Korvane::CxShared
