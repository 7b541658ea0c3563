/*
 * Latches the first reported end of a battle and passes it on to the board.
 */
#include "battle/Battle.h"

#include "battle/EventHandler.h"

namespace Korvane::CxClient {

void Battle::EndBattle(Owner loser, bool explosion) {
    BattleState& state = State();
    state.events.inBattle = false;
    if (state.outcome.ended) {
        return;
    }
    // Set before the board is called, so a call back into EndBattle from there returns early.
    state.outcome.ended = true;
    state.outcome.loser = loser;
    state.outcome.explosion = explosion;
    state.outcome.time = state.events.globalCurrentTimestamp;
    state.services.board->EndBattle(loser, explosion);
}

}  // namespace Korvane::CxClient
