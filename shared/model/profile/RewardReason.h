/*
 * Lists the sources of a reward as fixed numbers.
 */
#pragma once

#include "shared/serialization/Record.h"

namespace Korvane::CxShared {

// Why a reward was granted.
enum class RewardReason : int {
    // Sits at -1, so a value-initialised RewardReason is Chest, not NotDefined; code that means
    // "no reason" must set it explicitly.
    NotDefined = -1,
    Chest = 0,
    Battle = 1,
    PurchaseByRealMoney = 2,
    DailyDeal = 3,
    PurchaseByInGameCurrency = 4,
    TrophyRoad = 5,
    Developer = 6,
    BattlePass = 7,
    DailyTask = 8,
    Tournament = 9,
    League = 10,
};
CX_ENUM(RewardReason, NotDefined, Chest, Battle, PurchaseByRealMoney, DailyDeal, PurchaseByInGameCurrency,
        TrophyRoad, Developer, BattlePass, DailyTask, Tournament, League)

}  // namespace Korvane::CxShared
