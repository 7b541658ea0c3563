#pragma once
// One hash of the whole simulation state: both ships (hull, mana, items, units in table order,
// shields), the pending events, the tick generator and the tick driver. Two runs of one battle
// agree tick by tick exactly when these hashes do.

#include <cstdint>

#include "battle/BattleState.h"

namespace Korvane::CxClient {

std::uint64_t HashBattleState(const BattleState& state);

}  // namespace Korvane::CxClient
