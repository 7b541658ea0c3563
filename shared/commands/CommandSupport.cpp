/*
 * Tests a card kind taken from a command's content in two steps, first against the configuration's
 * item list and then against the player's own items.
 */
#include "shared/commands/CommandSupport.h"

#include "shared/model/config/GameParam.h"
#include "shared/model/profile/PlayerProfile.h"
#include "shared/rules/GameParamEx.h"
#include "shared/rules/PlayerProfileEx.h"

namespace Korvane::CxShared::CommandSupport {

bool IsDefinedCard(const GameParam& gameParam, WeaponType type) {
    const int value = static_cast<int>(type);
    // The kind's number must lie within items before IsCard sees it.
    if (!gameParam.items || value < 0 || value >= static_cast<int>(gameParam.items->size()))
        return false;
    return GameParamEx::IsCard(type, gameParam);
}

bool OwnsCard(const PlayerProfile& profile, const GameParam& gameParam, WeaponType type) {
    return IsDefinedCard(gameParam, type) && PlayerProfileEx::HasItemInItems(profile, type);
}

}  // namespace Korvane::CxShared::CommandSupport
