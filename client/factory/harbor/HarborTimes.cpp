/*
 * Derives the harbor's durations and gem prices from the configuration and a mission's start.
 * Times are in milliseconds, and `now` must come from the same clock as `startTimestamp`. The
 * remaining times stop at zero, so a finished phase never shows a negative time.
 */
#include "client/factory/harbor/HarborTimes.h"

#include <algorithm>

#include "shared/rules/EnumText.h"
#include "shared/rules/FactoryRules.h"
#include "shared/rules/RuleError.h"

namespace Korvane::CxClient {

using CxShared::FactoryRules;

float HarborTimes::StatNumber(const CxShared::GameParam& param, CxShared::HarborShipType ship,
                              CxShared::ShipStatType stat) {
    const CxShared::ShipConfig* config = FactoryRules::FindShip(param, ship);
    if (config == nullptr)
        throw CxShared::RuleError("no harbor ship configuration for " + CxShared::EnumText(ship));
    return config->GetStatValue(param, stat);
}

double HarborTimes::TravelTime(const CxShared::GameParam& param, const CxShared::HarborShipMission& mission) {
    if (!param.factoryConfig)
        throw CxShared::RuleError("the configuration has no factory");
    const float minutes = StatNumber(param, mission.shipType, CxShared::ShipStatType::e);
    // The product stays in float until the return; a double factor would round differently. An e
    // of 30 with a boost of 2 gives 900000 ms, or 15 minutes.
    return minutes * 60.0f * 1000.0f / param.factoryConfig->GetSpeedBoost(mission.isTurbo);
}

double HarborTimes::TravelRemaining(const CxShared::GameParam& param,
                                    const CxShared::HarborShipMission& mission, double now) {
    // With a travel time of 900000 and 600000 elapsed, 300000 is left; from 900000 elapsed on it
    // is 0.
    return std::max(TravelTime(param, mission) - (now - mission.startTimestamp), 0.0);
}

double HarborTimes::PreparationTime(const CxShared::GameParam& param, CxShared::HarborShipType ship) {
    return static_cast<double>(FactoryRules::ShipTime(param, ship)) * 0.5;
}

double HarborTimes::PreparationRemaining(const CxShared::GameParam& param,
                                         const CxShared::HarborShipMission& mission, double now) {
    return std::max(0.0, mission.startTimestamp + PreparationTime(param, mission.shipType) - now);
}

double HarborTimes::SkipPreparationPrice(const CxShared::GameParam& param,
                                         const CxShared::HarborShipMission& mission, double now) {
    // Priced on the time still left, not on the whole preparation, so the result changes with
    // `now`.
    return FactoryRules::GemPrice(param, PreparationRemaining(param, mission, now));
}

double HarborTimes::TurboPrice(const CxShared::GameParam& param, CxShared::HarborShipType ship) {
    // Priced on the full ship time, with no regard to a running mission.
    return FactoryRules::GemPrice(param, FactoryRules::ShipTime(param, ship));
}

std::int64_t HarborTimes::RecoveryPrice(const CxShared::GameParam& param,
                                        const CxShared::HarborShipMission& mission) {
    return FactoryRules::RecoveryPrice(param, mission);
}

}  // namespace Korvane::CxClient
