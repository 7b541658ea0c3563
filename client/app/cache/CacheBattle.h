#pragma once

#include "client/app/cache/CacheObject.h"
#include "shared/model/Owner.h"
#include "shared/net/records/BattleRecords.h"

namespace Korvane::Utility::Cache {

// The state of the current match-making and battle; the login page puts a new one in the cache
// each time it starts.
class CacheBattle {
public:
    bool MatchFound = false;
    bool IsInMatchMakeProcess = false;
    double MatchMakeStartTime = 0;  // ms since 1970 UTC, from the shared wall clock
    CxShared::GameMode LastGameMode{};
    bool IsInTournamentPanel = false;
    // The hull damage phase of each ship.
    CacheObjectWithDefaultValue<int> OurShipHealthPhase{0};
    CacheObjectWithDefaultValue<int> EnemyShipHealthPhase{0};

    // Ours for the player (owner 0), the enemy's for any other owner.
    CacheObject<int>& GetShipHealthPhase(CxShared::Owner owner) {
        return owner == CxShared::Owner::ours ? static_cast<CacheObject<int>&>(OurShipHealthPhase)
                                              : EnemyShipHealthPhase;
    }
};

}  // namespace Korvane::Utility::Cache
