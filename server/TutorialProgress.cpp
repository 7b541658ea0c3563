/*
 * Keeps a player's stored tutorial position behind the battles won. The count of wins comes from
 * the account once a tutorial battle has been settled, and from the current tutorial step before
 * that; MayStore compares a wanted position with it.
 */
#include "server/TutorialProgress.h"

#include <algorithm>

#include "shared/rules/TutorialBattles.h"

namespace Korvane::CxServer::TutorialProgress {

using namespace CxShared;

namespace {
const std::vector<TutorialStep>& List(const TutorialSteps& steps) {
    // Static, so that the reference returned for missing steps stays valid.
    static const std::vector<TutorialStep> none;
    return steps.steps ? *steps.steps : none;
}
}  // namespace

int BattlesWon(const Account& account, const TutorialSteps& steps) {
    if (account.tutorialBattlesWon)
        return *account.tutorialBattlesWon;
    const int position = account.profile ? account.profile->currentTutorialStep : 0;
    return TutorialBattles::VictoriesThrough(List(steps), position);
}

void BattleSettled(Account& account, const TutorialSteps& steps, GameMode mode, BattleResult result) {
    const int battle = TutorialBattles::BattleNumber(mode);
    if (battle == 0)
        return;
    const int won = BattlesWon(account, steps);
    // A loss stores the count too, which from then on no longer follows the position. Winning
    // battle 1 again after battle 3 leaves 3.
    account.tutorialBattlesWon = result == BattleResult::Win ? std::max(won, battle) : won;
}

bool MayStore(const Account& account, const TutorialSteps& steps, int index) {
    return TutorialBattles::VictoriesThrough(List(steps), index) <= BattlesWon(account, steps);
}

}  // namespace Korvane::CxServer::TutorialProgress
