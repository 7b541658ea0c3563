#pragma once
// Piggy bank settings; times in ms.

#include "shared/serialization/Record.h"

namespace Korvane::CxShared {

struct PiggyBankConfig {
    int CapacityCoin = 0;      // most coins the bank pays out
    int ThresholdCoin = 0;     // least paid-out coins for which the shop offers the bank
    float MultiplierCoin = 0;  // stored coins to paid-out coins
    int CapacityGem = 0;
    int ThresholdGem = 0;
    float MultiplierGem = 0;
    double Interval = 0;        // closed part of each cycle; least time after a purchase
    double ActiveDuration = 0;  // open part of each cycle
    double StartDrift = 0;      // time stamp at which the cycles are anchored

    CX_RECORD(PiggyBankConfig, CapacityCoin, ThresholdCoin, MultiplierCoin, CapacityGem, ThresholdGem,
              MultiplierGem, Interval, ActiveDuration, StartDrift)
};

}  // namespace Korvane::CxShared
