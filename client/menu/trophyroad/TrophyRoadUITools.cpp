/*
 * Translates between road positions, arena and prize indexes, and trophy counts. Each arena takes
 * a left part of 80 units, a right part of 80 or 160, and 36 units for each prize, and the next
 * arena follows directly. GetArena and GetPrize find an index by walking the same sums and testing
 * for exact equality, so a change to any width has to reach the forward and the reverse methods
 * alike. The widths come from the cached configuration at each call, so positions computed under
 * one configuration may not resolve under another.
 */
#include "client/menu/trophyroad/TrophyRoadUITools.h"

#include <stdexcept>

#include <fmt/format.h>

#include "client/app/cache/KCache.h"
#include "shared/model/config/GameParam.h"
#include "shared/rules/GameParamEx.h"

namespace Korvane::CxClient::UI::TrophyRoad {

using CxShared::GameParamEx;
using Utility::Cache::KCache;

namespace {

constexpr int kArenaLeft = 80;
constexpr int kArenaRightWithCards = 160;
constexpr int kPrizeWidth = 2 * TrophyRoadUITools::PrizeUIHalfWidthTrophyScaled;

int PrizeCount(const CxShared::ArenaConfig& arena) {
    return arena.prizes ? static_cast<int>(arena.prizes->size()) : 0;
}

}  // namespace

std::span<const CxShared::ArenaConfig> TrophyRoadUITools::Arenas() {
    const auto& param = KCache::GameParam().Value();
    return param ? GameParamEx::Arenas(*param) : std::span<const CxShared::ArenaConfig>{};
}

// The same for every index. GetPrize, CalculateScrollPosition and GetWholeArenaUIWidth use the
// constant directly, so a width that varied by arena would have to be brought into them as well.
int TrophyRoadUITools::GetArenaInfoUIHalfWidthTrophyScaledLeft(int) {
    return kArenaLeft;
}

int TrophyRoadUITools::GetArenaInfoUIHalfWidthTrophyScaledRight(int arenaIndex) {
    const auto& param = KCache::GameParam().Value();
    return param && !GameParamEx::GetCardsToUnlock(*param, arenaIndex).empty() ? kArenaRightWithCards
                                                                               : kArenaLeft;
}

// An arena that unlocks cards and has 5 prizes gives 160 + 5 * 36 + 80 = 420. The last 80 is the
// left part of the next arena. An index out of range counts as having no prizes.
int TrophyRoadUITools::GetWholeArenaUIWidth(int arenaIndex) {
    const auto arenas = Arenas();
    const int prizes = arenaIndex >= 0 && static_cast<std::size_t>(arenaIndex) < arenas.size()
                           ? PrizeCount(arenas[static_cast<std::size_t>(arenaIndex)])
                           : 0;
    return GetArenaInfoUIHalfWidthTrophyScaledRight(arenaIndex) + prizes * kPrizeWidth + kArenaLeft;
}

// Arena 0 is centred at 120 + 80 = 200; if it is 420 wide, arena 1 is centred at 620.
int TrophyRoadUITools::ArenaCentre(int arenaIndex) {
    int a = StartOffset + GetArenaInfoUIHalfWidthTrophyScaledLeft(0);
    for (int i = 0; i < arenaIndex; ++i)
        a += GetWholeArenaUIWidth(i);
    return a;
}

// In an arena centred at 200 with a right part of 160, the first prize is at 200 + 160 + 18 = 378
// and the second at 414.
int TrophyRoadUITools::PrizeCentre(int arenaIndex, int prizeIndex) {
    return ArenaCentre(arenaIndex) + GetArenaInfoUIHalfWidthTrophyScaledRight(arenaIndex) +
           PrizeUIHalfWidthTrophyScaled + kPrizeWidth * prizeIndex;
}

int TrophyRoadUITools::GetArena(int position) {
    const auto arenas = Arenas();
    int a = StartOffset;
    for (std::size_t i = 0; i < arenas.size(); ++i) {
        const int index = static_cast<int>(i);
        if (position == a + GetArenaInfoUIHalfWidthTrophyScaledLeft(index))
            return index;
        // Here the running value is the arena's left edge, not its centre. The centre-to-centre
        // width also leads from edge to edge, because the left part is constant.
        a += GetWholeArenaUIWidth(index);
    }
    throw std::logic_error(fmt::format("Couldn't find a Arena in position {0}", position));
}

// The reverse of PrizeCentre, carrying the arena centre along instead of summing it anew for each
// arena. With a first prize at 378, position 414 gives prize index 1, while 415 matches nothing.
std::pair<int, int> TrophyRoadUITools::GetPrize(int position) {
    const auto arenas = Arenas();
    int centre = StartOffset + kArenaLeft;
    for (std::size_t i = 0; i < arenas.size(); ++i) {
        const int index = static_cast<int>(i);
        const int first =
            centre + GetArenaInfoUIHalfWidthTrophyScaledRight(index) + PrizeUIHalfWidthTrophyScaled;
        for (int k = 0; k < PrizeCount(arenas[i]); ++k)
            if (position == first + kPrizeWidth * k)
                return {index, k};
        centre += GetWholeArenaUIWidth(index);
    }
    throw std::logic_error(fmt::format("Couldn't find a prize in position {0}", position));
}

// Whole arenas are skipped first, then t holds the trophies gained inside the current one. Take a
// first arena of length 300 with prizes at 100 and 200 and no cards: 150 trophies pass the first
// stretch (200 + 98 = 298) and leave 50 of the next 100, which is 36 wide, so the result is 298 +
// 18 = 316.
int TrophyRoadUITools::CalculateScrollPosition(int trophy) {
    const auto arenas = Arenas();
    int result = StartOffset + kArenaLeft;
    int t = trophy;
    for (std::size_t i = 0; i < arenas.size(); ++i) {
        const CxShared::ArenaConfig& arena = arenas[i];
        const int index = static_cast<int>(i);
        // A count equal to the length already belongs to the next arena and lands on its centre.
        if (t >= arena.length) {
            result += GetWholeArenaUIWidth(index);
            t -= arena.length;
            continue;
        }
        const int n = PrizeCount(arena);
        int previous = 0;
        for (int s = 0; s <= n; ++s) {
            // Prize positions count from the arena's start and have to be in ascending order. The
            // extra round at s == n covers the stretch from the last prize to the arena's end.
            const int at = s < n ? (*arena.prizes)[static_cast<std::size_t>(s)].position : arena.length;
            const int span = at - previous;
            previous = at;
            const int width =
                (s == 0 ? GetArenaInfoUIHalfWidthTrophyScaledRight(index) : PrizeUIHalfWidthTrophyScaled) +
                (s == n ? kArenaLeft : PrizeUIHalfWidthTrophyScaled);
            // Two landmarks at the same position give a span of 0; t is then not below it, so the
            // stretch is passed without a division by zero.
            if (t < span)
                return result + static_cast<int>(static_cast<float>(t) * static_cast<float>(width) /
                                                 static_cast<float>(span));
            result += width;
            t -= span;
        }
    }
    // Reached when the trophies exceed all arenas together: the result stays where the next
    // arena's centre would be.
    return result;
}

}  // namespace Korvane::CxClient::UI::TrophyRoad
