#pragma once

#include "shared/serialization/Record.h"

namespace Korvane::CxClient {

// A figure of a player record that the profile screen shows.
enum class PlayerProfileParameter : int {
    TotalBattle = 0,
    TotalWin = 1,
    TrophyRecord = 2,
    CardUnlocked = 3,
    WinStreak = 4,
    Trophy = 5,
    Arena = 6,
    ShipLevel = 7,
    Hid = 8,
    HidRaw = 9,
    UserName = 10,
    WinStreakRecord = 11,
    Coin = 12,
    Gem = 13,
};
CX_ENUM(PlayerProfileParameter, TotalBattle, TotalWin, TrophyRecord, CardUnlocked, WinStreak, Trophy, Arena,
        ShipLevel, Hid, HidRaw, UserName, WinStreakRecord, Coin, Gem)

}  // namespace Korvane::CxClient
