#pragma once
// Times and prices of a craft line as the craft tab shows them (milliseconds, gems), computed as
// the shared craft commands compute them.

#include "shared/model/config/GameParam.h"
#include "shared/model/factory/PartCraftProcess.h"

namespace Korvane::CxClient {

class CraftTimes {
public:
    // partValueToTime x amount x v, in single precision.
    static double ProductionTime(const CxShared::GameParam& param, const CxShared::PartCraftProcess& line,
                                 const CxShared::PartConfig& recipe);
    // Production time less the time since the start; negative once the line is ready.
    static double Remaining(const CxShared::GameParam& param, const CxShared::PartCraftProcess& line,
                            const CxShared::PartConfig& recipe, double now);
    static double SkipPrice(const CxShared::GameParam& param, double remaining);
    // partValueToTime x v, in single precision.
    static double PerUnitTime(const CxShared::GameParam& param, const CxShared::PartConfig& recipe);
    // The units done so far: amount - floor(remaining / per-unit time).
    static int UnitsDone(const CxShared::GameParam& param, const CxShared::PartCraftProcess& line,
                         const CxShared::PartConfig& recipe, double now);
};

}  // namespace Korvane::CxClient
