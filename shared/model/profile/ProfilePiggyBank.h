#pragma once

#include "shared/serialization/Record.h"

namespace Korvane::CxShared {

// The player's piggy bank: what it holds and when it was last bought.
struct ProfilePiggyBank {
    int Coin = 0;
    int Gem = 0;
    double UpdateTimestamp = 0;
    double LastBoughtTime = 0;

    CX_RECORD(ProfilePiggyBank, Coin, Gem, UpdateTimestamp, LastBoughtTime)
};

}  // namespace Korvane::CxShared
