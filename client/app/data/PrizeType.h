#pragma once

#include "shared/serialization/Record.h"

namespace Korvane::CxClient {

// What a prize row shows: the currencies, the chest kinds, and cards, keys and parts.
enum class PrizeType : int {
    None = -1,
    Coin = 0,
    Gem = 1,
    ChestSmall = 2,
    ChestGiant = 3,
    ChestShop1 = 4,
    ChestShop2 = 5,
    ChestShop3 = 6,
    ChestCrown = 7,
    ChestBattlePass0 = 8,
    Card = 20,
    Key = 21,
    Part = 22,
};
CX_ENUM(PrizeType, None, Coin, Gem, ChestSmall, ChestGiant, ChestShop1, ChestShop2, ChestShop3, ChestCrown,
        ChestBattlePass0, Card, Key, Part)

}  // namespace Korvane::CxClient
