#pragma once
#include <algorithm>
#include <cmath>

namespace Korvane::Engine {

// One scale for a picture stretched by `x` and `y` on the output: the larger, but no more than
// keeps a copy rasterised for it within twice the pixels it covers (a square stretched into a long
// bar is not rasterised as a big square).
inline float ShownScale(float x, float y) {
    x = std::fabs(x);
    y = std::fabs(y);
    return std::min(std::max(x, y), std::sqrt(2 * x * y));
}

}  // namespace Korvane::Engine
