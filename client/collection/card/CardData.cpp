/*
 * Looks up card data in the cached game parameters and turns an absent configuration, a type out
 * of range or a failed card count into an empty result, which callers have to test for.
 */
#include "client/collection/card/CardData.h"

#include <exception>
#include <string>

#include "client/app/Logging.h"
#include "client/app/cache/KCache.h"
#include "shared/model/config/GameParam.h"
#include "shared/model/profile/PlayerProfile.h"
#include "shared/rules/GameParamEx.h"

namespace Korvane::CxClient::UI::Card {

using Utility::Cache::KCache;

const CxShared::ItemConfig* ConfigOf(CxShared::WeaponType type) {
    const auto& gameParam = KCache::GameParam().Value();
    // The type doubles as an index into the items: with 20 of them, types 0 to 19 reach GetConfig.
    if (!gameParam || !gameParam->items || static_cast<int>(type) < 0 ||
        static_cast<std::size_t>(type) >= gameParam->items->size())
        return nullptr;
    return &CxShared::GameParamEx::GetConfig(*gameParam, type);
}

std::optional<int> RequiredCards(const CxShared::Item& item, const char* section) {
    const auto& gameParam = KCache::GameParam().Value();
    // An absent configuration gives none without a log entry; a lookup that throws is logged.
    if (!gameParam)
        return std::nullopt;
    try {
        return item.getRequiredCards(*gameParam);
    } catch (const std::exception& error) {
        Utility::Log::Error(std::string("No card count for the next level: ") + error.what(), section);
        return std::nullopt;
    }
}

}  // namespace Korvane::CxClient::UI::Card
