/*
 * Turns one chosen figure of a player profile into display text. GetParameter first rejects a
 * missing configuration for the two figures computed from it, then picks the figure in a single
 * switch whose cases all return. It keeps no state and changes nothing. Missing optional fields
 * become zero or empty text rather than errors.
 */
#include "client/app/utility/PlayerProfileTools.h"

#include <stdexcept>

#include "shared/model/config/GameParam.h"
#include "shared/model/profile/PlayerProfile.h"
#include "shared/rules/EnumText.h"
#include "shared/rules/GameParamEx.h"
#include "shared/rules/PlayerProfileEx.h"

namespace Korvane::CxClient {

using P = PlayerProfileParameter;

std::string PlayerProfileTools::GetParameter(const CxShared::PlayerProfile& target,
                                             PlayerProfileParameter type,
                                             const CxShared::GameParam* gameParam) {
    // Checked before the switch because both of these cases dereference the pointer. The other
    // figures never touch it, so null is fine for them.
    if ((type == P::Arena || type == P::ShipLevel) && !gameParam) {
        throw std::invalid_argument("Using GetParameter for \"" + CxShared::EnumText(type) +
                                    "\" need GameParam for input but it's null.");
    }
    switch (type) {
        case P::TotalBattle:
            return std::to_string(target.numBattles);
        case P::TotalWin:
            return std::to_string(target.numWins);
        case P::TrophyRecord:
            return std::to_string(target.maxTrophy);
        case P::CardUnlocked:
            // A profile without an item list counts as zero unlocked cards.
            return std::to_string(target.items ? target.items->size() : 0);
        case P::WinStreak:
            // A negative streak is shown as zero: -2 gives "0", 3 gives "3".
            return std::to_string(target.winStreak < 0 ? 0 : target.winStreak);
        case P::Trophy:
            return std::to_string(target.trophy);
        case P::Arena:
            // The arena is counted from zero in the rules but from one on screen, so index 0 reads
            // "1".
            return std::to_string(CxShared::GameParamEx::CalculateArena(*gameParam, target.trophy) + 1);
        case P::ShipLevel:
            return std::to_string(CxShared::PlayerProfileEx::CalLevel(target, *gameParam));
        case P::Hid:
            // Without an id this is a lone "#", while HidRaw gives empty text.
            return "#" + target.hid.value_or(std::string());
        case P::HidRaw:
            return target.hid.value_or(std::string());
        case P::UserName:
            return target.username.value_or(std::string());
        case P::WinStreakRecord:
            return std::to_string(target.winStreakRecord < 0 ? 0 : target.winStreakRecord);
        case P::Coin:
            return std::to_string(target.coin);
        case P::Gem:
            return std::to_string(target.gem);
    }
    throw std::out_of_range("type");
}

}  // namespace Korvane::CxClient
