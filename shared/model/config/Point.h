#pragma once
// A board position in battle world units.

#include <utility>

#include "shared/serialization/Record.h"

namespace Korvane::CxShared {

struct Point {
    float x = 0;
    float y = 0;

    Point() = default;
    Point(float x, float y) : x(x), y(y) {}
    explicit Point(std::pair<float, float> xy) : x(xy.first), y(xy.second) {}

    CX_RECORD(Point, x, y)
};

}  // namespace Korvane::CxShared
