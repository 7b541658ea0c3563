/*
 * Passes the network layer's questions and events on to the battle model's static functions. Each
 * call first checks that a battle state is current, so outside a battle the answers are false or
 * 0.
 */
#include "client/net/BattleNetLink.h"

#include "battle/BattleState.h"
#include "battle/EventHandler.h"
#include "battle/GeneralConfig.h"
#include "battle/TimeModule.h"

namespace Korvane::CxClient {

bool BattleNetLink::InBattle() const {
    return BattleState::TryCurrent() != nullptr && EventHandler::inBattle();
}

bool BattleNetLink::IsOfflineBattle() const {
    return BattleState::TryCurrent() != nullptr && GeneralConfig::isOfflineMode();
}

double BattleNetLink::CurrentTime() const {
    return BattleState::TryCurrent() != nullptr ? TimeModule::currentTime() : 0.0;
}

// Outside a battle the event is dropped without notice to the caller.
void BattleNetLink::AddEvent(const BattleEvent& e) {
    if (BattleState::TryCurrent() != nullptr)
        EventHandler::addEvent(e);
}

}  // namespace Korvane::CxClient
