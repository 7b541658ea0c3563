/*
 * Computes a craft line's times, gem price and finished units from the configuration, the line and
 * the caller's clock. Nothing is stored, so a caller gets fresh progress by passing a new
 * timestamp in milliseconds.
 */
#include "client/factory/craft/CraftTimes.h"

#include <cmath>

#include "shared/rules/FactoryRules.h"

namespace Korvane::CxClient {

using CxShared::FactoryRules;

double CraftTimes::ProductionTime(const CxShared::GameParam& param, const CxShared::PartCraftProcess& line,
                                  const CxShared::PartConfig& recipe) {
    return FactoryRules::CraftTime(param, line, recipe);
}

double CraftTimes::Remaining(const CxShared::GameParam& param, const CxShared::PartCraftProcess& line,
                             const CxShared::PartConfig& recipe, double now) {
    return ProductionTime(param, line, recipe) - (now - line.startTimestamp);
}

double CraftTimes::SkipPrice(const CxShared::GameParam& param, double remaining) {
    return FactoryRules::GemPrice(param, remaining);
}

double CraftTimes::PerUnitTime(const CxShared::GameParam& param, const CxShared::PartConfig& recipe) {
    return FactoryRules::Constants(param).partValueToTime * static_cast<float>(recipe.v);
}

int CraftTimes::UnitsDone(const CxShared::GameParam& param, const CxShared::PartCraftProcess& line,
                          const CxShared::PartConfig& recipe, double now) {
    const double perUnit = PerUnitTime(param, recipe);
    // Without a positive time per unit there is nothing to divide by, and the whole amount counts
    // as done.
    if (!(perUnit > 0))
        return line.amount;
    // With 3 units of 100 ms and 250 ms left, floor(2.5) is 2, so 1 is done. Negative remaining
    // time would count past the amount; UpdateData handles a ready line before calling this.
    return line.amount - static_cast<int>(std::floor(Remaining(param, line, recipe, now) / perUnit));
}

}  // namespace Korvane::CxClient
