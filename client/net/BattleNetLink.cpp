#include "client/net/BattleNetLink.h"

#include "client/battle/BattleState.h"
#include "client/battle/EventHandler.h"
#include "client/battle/GeneralConfig.h"
#include "client/battle/TimeModule.h"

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

void BattleNetLink::AddEvent(const BattleEvent& e) {
    if (BattleState::TryCurrent() != nullptr)
        EventHandler::addEvent(e);
}

}  // namespace Korvane::CxClient
