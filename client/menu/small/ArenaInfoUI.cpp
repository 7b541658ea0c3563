/*
 * Shows an arena's name and number on two optional labels, for the arena worked out from the
 * player's trophies at start or for one passed to Set.
 */
#include "client/menu/small/ArenaInfoUI.h"

#include <exception>

#include <fmt/format.h>

#include "client/app/Logging.h"
#include "client/app/cache/KCache.h"
#include "client/app/utility/Utilities.h"
#include "shared/model/config/GameParam.h"
#include "shared/model/profile/PlayerProfile.h"
#include "shared/rules/GameParamEx.h"

namespace Korvane::CxClient::UI {

using Utility::Cache::G;

void ArenaInfoUI::Start() {
    if (!autoSetOnCurrentArena || !G::gameParam() || !G::playerProfile())
        return;
    Set(CxShared::GameParamEx::CalculateArena(*G::gameParam(), G::playerProfile()->trophy));
}

void ArenaInfoUI::Set(int arenaIndex) {
    if (txtName) {
        // A failed name lookup is logged and goes no further, so the number below is still set.
        try {
            txtName->SetTerm(Utility::Utilities::GetArenaNameLocalizationKey(arenaIndex));
        } catch (const std::exception& e) {
            Utility::Log::Error(e.what(), "ArenaInfoUI");
        }
    }
    // The index counts from zero: 0 shows as "01", 9 as "10".
    if (txtIndex)
        txtIndex->SetParam("ARENA_INDEX", fmt::format("{:02}", arenaIndex + 1));
}

}  // namespace Korvane::CxClient::UI
