#pragma once
// The battle state of the running client: the one the battle frames of the connection go to. It
// is made, current for the rest of the process, from the cached configuration tree the first time
// a battle starts, and made again at a later battle start when the cached tree has been replaced
// (a login brings a new one). A state that is already current (a battle run by other means, a
// test) is used as it is. Main thread only.

#include <memory>

#include "battle/BattleState.h"

namespace Korvane::CxClient {

class ClientBattle {
public:
    // The state for a new battle; null when no configuration tree is cached.
    static BattleState* Prepare(const BattleServices& services);
    // The current battle state, or null.
    static BattleState* Current() { return BattleState::TryCurrent(); }
    // Drops the state made here (a restart, the end of a test).
    static void Reset();

private:
    static inline std::shared_ptr<const GameParam> param_;
    static inline std::unique_ptr<BattleState> state_;
    static inline std::unique_ptr<BattleScope> scope_;
};

}  // namespace Korvane::CxClient
