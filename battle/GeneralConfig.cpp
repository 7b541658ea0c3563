/*
 * Hands out references into the current BattleState, so a write through one changes that battle's
 * setting, and takes the lane heights from the board mapping.
 */
#include "battle/GeneralConfig.h"

#include <cmath>

#include "battle/BattleState.h"
#include "battle/BoardModel.h"

namespace Korvane::CxClient {

bool& GeneralConfig::isOfflineMode() {
    return State().general.isOfflineMode;
}
std::deque<double>& GeneralConfig::timestampQ() {
    return State().general.timestampQ;
}
int& GeneralConfig::qCount() {
    return State().general.qCount;
}
std::optional<CxShared::BattleEndResponse>& GeneralConfig::latestBattleResponse() {
    return State().general.latestBattleResponse;
}

float GeneralConfig::ourMovingLane() {
    return BoardModel::locToCoordinate(Owner::ours, 0, lanePos).y;
}
float GeneralConfig::theirMovingLane() {
    return BoardModel::locToCoordinate(Owner::theirs, 0, lanePos).y;
}

// The power is computed in double and narrowed in one step; computing in float throughout could
// round differently.
float PowF(float base, float exponent) {
    return static_cast<float>(std::pow(static_cast<double>(base), static_cast<double>(exponent)));
}

}  // namespace Korvane::CxClient
