#pragma once
// The trophy road's layout in road units (the list multiplies them by its scale): the arenas and
// their prizes side by side from StartOffset, and the trophy count's place on that road. Reads the
// cached configuration tree.

#include <span>
#include <utility>

#include "shared/model/config/ArenaConfig.h"

namespace Korvane::CxClient::UI::TrophyRoad {

class TrophyRoadUITools {
public:
    static constexpr int StartOffset = 120;
    static constexpr int PrizeUIHalfWidthTrophyScaled = 18;

    static int GetArenaInfoUIHalfWidthTrophyScaledLeft(int arenaIndex);
    // 160 for an arena that unlocks a card, else 80.
    static int GetArenaInfoUIHalfWidthTrophyScaledRight(int arenaIndex);
    // From one arena's centre to the next one's.
    static int GetWholeArenaUIWidth(int arenaIndex);
    // The arena list of the cached configuration (empty without one).
    static std::span<const CxShared::ArenaConfig> Arenas();

    // Road centres of an arena and of a prize.
    static int ArenaCentre(int arenaIndex);
    static int PrizeCentre(int arenaIndex, int prizeIndex);
    // The arena (or arena and prize) centred at a road position; std::logic_error when none is.
    static int GetArena(int position);
    static std::pair<int, int> GetPrize(int position);
    // A trophy count's road position: each stretch between two landmarks (arena centre, prizes,
    // next arena centre) maps its trophies linearly onto its width.
    static int CalculateScrollPosition(int trophy);
};

}  // namespace Korvane::CxClient::UI::TrophyRoad
