/*
 * Gives presentation code one replaceable view of the cached player record and configuration tree.
 * All reads go through a single shared pointer, which starts at the view over KCache and is never
 * null, so callers test only the returned record and tree.
 */
#include "client/app/data/CachedGameData.h"

#include "client/app/cache/KCache.h"
#include "shared/model/config/GameParam.h"
#include "shared/model/profile/PlayerProfile.h"
#include "shared/rules/GameParamEx.h"

namespace Korvane::CxClient {

namespace {
// The client data cache's own record and tree, read only once the cache exists.
class ClientCache final : public ICachedGameData {
public:
    const CxShared::PlayerProfile* OwnProfile() const override {
        // Testing Built first keeps a mere read from touching the cache before it exists; the
        // caller gets null instead.
        return Utility::Cache::KCache::Built() ? Utility::Cache::KCache::OurProfile().Value().get() : nullptr;
    }
    const CxShared::GameParam* Param() const override {
        return Utility::Cache::KCache::Built() ? Utility::Cache::KCache::GameParam().Value().get() : nullptr;
    }
};
const ClientCache kClientCache;
const ICachedGameData* installed = &kClientCache;
}  // namespace

const ICachedGameData& CachedGameData::Get() {
    return *installed;
}

// A reference obtained from Get before this call still refers to the earlier view.
void CachedGameData::Install(const ICachedGameData* view) {
    installed = view ? view : &kClientCache;
}

std::optional<int> CachedGameData::PlayerArenaIndex() {
    const CxShared::PlayerProfile* profile = installed->OwnProfile();
    const CxShared::GameParam* param = installed->Param();
    if (!profile || !param)
        return std::nullopt;
    return CxShared::GameParamEx::CalculateArena(*param, profile->trophy);
}

}  // namespace Korvane::CxClient
