#pragma once

#include <utility>

namespace Korvane::CxShared {

// A value with a pick weight; weights need not add up to 1.
template <class T>
struct WeightedMember {
    T Value{};
    double Probability = 0.0;

    WeightedMember() = default;
    WeightedMember(T value, double probabilty) : Value(std::move(value)), Probability(probabilty) {}

    friend bool operator==(const WeightedMember&, const WeightedMember&) = default;
};

}  // namespace Korvane::CxShared
