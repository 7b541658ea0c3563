#pragma once
// Conversions of computed prices and stats to int. The other peers' runtime truncates towards
// zero; a value that cannot be represented (a broken configuration: infinite, NaN or huge) is
// reported as RuleError rather than left to undefined behaviour.

#include <cmath>
#include <string>

#include "shared/rules/RuleError.h"

namespace Korvane::CxShared {

inline int TruncateToInt(double value, const char* what) {
    const double truncated = std::trunc(value);
    if (!(truncated >= -2147483648.0 && truncated <= 2147483647.0)) {
        throw RuleError(std::string(what) + " is not a representable number");
    }
    return static_cast<int>(truncated);
}

// The ceiling of a price, as an int.
inline int CeilToInt(double value, const char* what) {
    return TruncateToInt(std::ceil(value), what);
}

}  // namespace Korvane::CxShared
