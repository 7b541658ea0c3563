#pragma once
// Where the guided tutorial's battles lie in the step list: the step a battle is entered from
// (the position just before its intro dialog), and how many battle victories a position has
// passed. The client rewinds a lost tutorial battle to its entry; the server stores no position
// past a victory it did not grant.

#include <vector>

#include "shared/model/config/TutorialStep.h"
#include "shared/net/records/BattleRecords.h"

namespace Korvane::CxShared::TutorialBattles {

// The intro keys of the four tutorial battles, in order.
bool IsBattleIntro(const TutorialStep& step);

// The entry step of the tutorial battle whose steps include `position`: the step before the last
// intro at or before it (0 when the intro is the first step). -1 when no intro comes before it.
int EntryStep(const std::vector<TutorialStep>& steps, int position);

// The victory steps ("A_Victory_Battle") at or before `position`.
int VictoriesThrough(const std::vector<TutorialStep>& steps, int position);

// 1 to 4 for the tutorial battle modes, 0 for every other mode.
int BattleNumber(GameMode mode);

}  // namespace Korvane::CxShared::TutorialBattles
