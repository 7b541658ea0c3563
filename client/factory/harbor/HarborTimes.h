#pragma once
// Durations and prices of harbor missions as the harbor screens show them (milliseconds, gems).
// The float steps are single precision where the shared commands compute them so, so a price the
// screen shows is the price the command takes.

#include <cstdint>

#include "shared/model/config/ConfigEnums.h"
#include "shared/model/config/GameParam.h"
#include "shared/model/factory/HarborShipMission.h"

namespace Korvane::CxClient {

class HarborTimes {
public:
    // The number of stat `stat` of ship `ship`: the constants' value at the ship's grade.
    // RuleError (or std::out_of_range) when the configuration lacks the ship or the value.
    static float StatNumber(const CxShared::GameParam& param, CxShared::HarborShipType ship,
                            CxShared::ShipStatType stat);

    // e x 60 x 1000 / speed boost (three times the boost in turbo), in single precision.
    static double TravelTime(const CxShared::GameParam& param, const CxShared::HarborShipMission& mission);
    static double TravelRemaining(const CxShared::GameParam& param,
                                  const CxShared::HarborShipMission& mission, double now);
    // Half the plain travel time; turbo plays no part.
    static double PreparationTime(const CxShared::GameParam& param, CxShared::HarborShipType ship);
    static double PreparationRemaining(const CxShared::GameParam& param,
                                       const CxShared::HarborShipMission& mission, double now);

    static double SkipPreparationPrice(const CxShared::GameParam& param,
                                       const CxShared::HarborShipMission& mission, double now);
    static double TurboPrice(const CxShared::GameParam& param, CxShared::HarborShipType ship);
    static std::int64_t RecoveryPrice(const CxShared::GameParam& param,
                                      const CxShared::HarborShipMission& mission);
};

}  // namespace Korvane::CxClient
