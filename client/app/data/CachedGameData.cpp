#include "client/app/data/CachedGameData.h"

#include "shared/model/config/GameParam.h"
#include "shared/model/profile/PlayerProfile.h"
#include "shared/rules/GameParamEx.h"

namespace Korvane::CxClient {

namespace {
class NothingCached final : public ICachedGameData {
public:
    const CxShared::PlayerProfile* OwnProfile() const override { return nullptr; }
    const CxShared::GameParam* Param() const override { return nullptr; }
};
const NothingCached kNothing;
const ICachedGameData* installed = &kNothing;
}  // namespace

const ICachedGameData& CachedGameData::Get() {
    return *installed;
}

void CachedGameData::Install(const ICachedGameData* view) {
    installed = view ? view : &kNothing;
}

std::optional<int> CachedGameData::PlayerArenaIndex() {
    const CxShared::PlayerProfile* profile = installed->OwnProfile();
    const CxShared::GameParam* param = installed->Param();
    if (!profile || !param)
        return std::nullopt;
    return CxShared::GameParamEx::CalculateArena(*param, profile->trophy);
}

}  // namespace Korvane::CxClient
