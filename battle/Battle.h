#pragma once
// The battle holder: the two ships of the running battle, the recovery flag and the latched end.

#include "battle/BattleState.h"

namespace Korvane::CxClient {

class Battle {
public:
    static ShipConfigs& ships() { return *State().ships; }
    static Ship& ship(Owner owner) { return State().ships->of(owner); }
    static Ship& otherShip(Owner owner) { return State().ships->other(owner); }
    static bool& InRecoveryMode() { return State().inRecoveryMode; }

    // Ends the battle with loser losing: the simulation stops and the board is told once. Later
    // calls (a second hit in phase 3, the other hull falling in the same tick) change nothing.
    static void EndBattle(Owner loser, bool explosion);
};

}  // namespace Korvane::CxClient
