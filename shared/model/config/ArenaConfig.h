#pragma once
// Arenas in trophy order and the prizes of the trophy road.

#include <optional>
#include <string>

#include "shared/model/config/Prize.h"
#include "shared/serialization/Array.h"
#include "shared/serialization/Record.h"

namespace Korvane::CxShared {

struct TrophyRoadPrize {
    std::optional<::Korvane::CxShared::Prize> Prize;
    int position = 0;  // trophies counted from the start of its arena

    CX_RECORD(TrophyRoadPrize, Prize, position)
};

struct ArenaConfig {
    std::optional<std::string> id;
    int length = 0;  // trophies the arena spans
    std::optional<Array<TrophyRoadPrize>> prizes;

    CX_RECORD(ArenaConfig, id, length, prizes)
};

}  // namespace Korvane::CxShared
