#pragma once
// The whole simulation state, its members listed once (StateMembers in the .cpp and each record's
// Members): both ships (hull, mana, items, units in table order, shields), the pending events, the
// tick generator and the tick driver. Two runs of one battle agree tick by tick exactly when their
// hashes do; the dump shows the members by name, to find what two runs disagree on.

#include <cstdint>
#include <string>
#include <vector>

#include "battle/BattleState.h"

namespace Korvane::CxClient {

std::uint64_t HashBattleState(const BattleState& state);

// "path = value" lines, one per hashed member, in the order the hash takes them.
std::string DumpBattleState(const BattleState& state);

// The members deliberately left out of the hash and the dump, "path: why", sorted.
std::vector<std::string> LeftOutBattleMembers(const BattleState& state);

}  // namespace Korvane::CxClient
