#pragma once
// The tutorial position the server lets a player store: never past a tutorial battle's victory
// step the player has not won here, so a lost tutorial battle cannot leave a stored position that
// waits for a chest that was never granted.

#include "server/AccountStore.h"
#include "shared/model/config/TutorialStep.h"
#include "shared/net/records/BattleRecords.h"

namespace Korvane::CxServer::TutorialProgress {

// The last tutorial battle the player has won (0 for none).
int BattlesWon(const Account& account, const CxShared::TutorialSteps& steps);

// A settled tutorial battle: a win raises the count.
void BattleSettled(Account& account, const CxShared::TutorialSteps& steps, CxShared::GameMode mode,
                   CxShared::BattleResult result);

// Whether the position `index` may be stored.
bool MayStore(const Account& account, const CxShared::TutorialSteps& steps, int index);

}  // namespace Korvane::CxServer::TutorialProgress
