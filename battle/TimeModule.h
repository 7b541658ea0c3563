#pragma once
// The battle clock: the simulated time (ms) of the tick being run. Not the wall clock of the
// shared rules (Korvane::CxShared::TimeModule).

#include "battle/BattleState.h"

namespace Korvane::CxClient {

class TimeModule {
public:
    static double& currentTime() { return State().currentTime; }
    static double GetServerTimeStamp() { return State().currentTime; }
    static void SetServerTimeStamp(double t) { State().currentTime = t; }
};

}  // namespace Korvane::CxClient
