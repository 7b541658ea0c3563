/*
 * Answers the pass's numbers straight from the cached configuration and profile, with null or 0
 * when something is absent, so widgets can ask at any time.
 */
#include "client/menu/battlepass/BattlePassUITools.h"

#include <exception>
#include <string>

#include "client/app/Logging.h"
#include "client/app/cache/KCache.h"
#include "shared/model/config/GameParam.h"
#include "shared/model/profile/PlayerProfile.h"
#include "shared/rules/PlayerProfileEx.h"

namespace Korvane::CxClient::UI::BattlePass {

using Utility::Cache::KCache;

int BattlePassUITools::GetItemPosition(float value) {
    // Step 3 gives 3.5 x 10 = 35, its centre; 2.5 gives 30, the edge between steps 2 and 3.
    return static_cast<int>((static_cast<double>(value) + 0.5) * 10.0);
}

const CxShared::BattlePassConfig* BattlePassUITools::Config() {
    const auto& param = KCache::GameParam().Value();
    // Points into the cached value, so callers fetch it anew for each use instead of storing it.
    return param && param->battlePass ? &*param->battlePass : nullptr;
}

const CxShared::ProfileBattlePassData* BattlePassUITools::Data() {
    const auto& profile = KCache::OurProfile().Value();
    return profile && profile->battlePassData ? &*profile->battlePassData : nullptr;
}

int BattlePassUITools::Limit() {
    const auto& param = KCache::GameParam().Value();
    const auto& profile = KCache::OurProfile().Value();
    // A limit of 0 makes no step ready, because progress < 0 cannot hold.
    if (!param || !profile)
        return 0;
    try {
        return CxShared::PlayerProfileEx::GetBattlePassLimit(*profile, *param);
    } catch (const std::exception& e) {
        // A season the configuration cannot describe opens no step.
        Utility::Log::Warn(std::string("No battle pass limit: ") + e.what(), "BattlePass");
        return 0;
    }
}

int BattlePassUITools::Progress(CxShared::BattlePassLevel level) {
    const CxShared::ProfileBattlePassData* data = Data();
    // Without pass data the first step counts as next.
    return data ? CxShared::PlayerProfileEx::GetProgress(*data, level) : 0;
}

}  // namespace Korvane::CxClient::UI::BattlePass
