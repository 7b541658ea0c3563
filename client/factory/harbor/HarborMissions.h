#pragma once
// The cached player record's harbor missions, by slot index.

#include "client/app/cache/KCache.h"
#include "shared/model/profile/PlayerProfile.h"

namespace Korvane::CxClient {

// The cached mission of slot `index`; null when the record or the slot is missing.
inline CxShared::HarborShipMission* CachedHarborMission(int index) {
    const auto& profile = Utility::Cache::KCache::OurProfile().Value();
    if (!profile || !profile->factoryStatus || !profile->factoryStatus->harborMissions || index < 0)
        return nullptr;
    auto& missions = *profile->factoryStatus->harborMissions;
    return static_cast<std::size_t>(index) < missions.size() ? &missions[static_cast<std::size_t>(index)]
                                                             : nullptr;
}

}  // namespace Korvane::CxClient
