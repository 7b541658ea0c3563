#pragma once

#include <vector>

#include "shared/model/config/ConfigEnums.h"

namespace Korvane::CxClient::Tools {

// The player record's counters taken before a battle, so that the menu can animate the
// differences afterwards.
struct CachedProfileParam {
    bool DataHasSet = false;
    int Trophy = 0;
    int Coin = 0;
    int Crown = 0;
    std::vector<CxShared::ChestType> Chests;
};

}  // namespace Korvane::CxClient::Tools
