#pragma once
// Battle settings of the configuration tree: pace segments, end-of-battle switches, deck sizes
// and the built-in bot.

#include <optional>
#include <string>

#include "shared/serialization/Record.h"

namespace Korvane::CxShared {

// One pace segment of a battle; segments are in ascending startTime, the last two being the
// tie-breaker phase.
struct TimePaceSegment {
    int timePaceInterval = 0;               // ms between ticks while the segment is in force
    int startTime = 0;                      // ms after the battle's first tick
    std::optional<std::string> multiplier;  // decimal text shown by the timer, e.g. "2"

    CX_RECORD(TimePaceSegment, timePaceInterval, startTime, multiplier)
};

// "TieBraker" is spelt as on the wire.
struct ExtraConfigs {
    bool isSuddenDeathActivated = false;
    bool isConcludeAtTieBrakerActivated = false;

    CX_RECORD(ExtraConfigs, isSuddenDeathActivated, isConcludeAtTieBrakerActivated)
};

struct DeckConfig {
    int deckCapacity = 0;      // cards in a full deck
    int cardsInHandCount = 0;  // cards in the battle hand

    CX_RECORD(DeckConfig, deckCapacity, cardsInHandCount)
};

struct BotConfig {
    float emoteProbability = 0;
    float intelligence = 0;

    CX_RECORD(BotConfig, emoteProbability, intelligence)
};

}  // namespace Korvane::CxShared
