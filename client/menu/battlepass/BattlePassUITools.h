#pragma once
// Where the battle pass's steps sit on its list, and the season's numbers read from the cache.

#include <optional>

#include "shared/model/config/BattlePassConfig.h"
#include "shared/model/config/ConfigEnums.h"
#include "shared/model/profile/ProfileBattlePassData.h"

namespace Korvane::CxClient::UI::BattlePass {

class BattlePassUITools {
public:
    // (value + 0.5) x 10, truncated: step i at 10 i + 5, the gap before step L at 10 L.
    static int GetItemPosition(float value);

    // The cached configuration's pass and the cached record's pass data (null without them).
    static const CxShared::BattlePassConfig* Config();
    static const CxShared::ProfileBattlePassData* Data();
    // The steps the player may have claimed by now; 0 (logged) when the cache cannot say.
    static int Limit();
    static int Progress(CxShared::BattlePassLevel level);
};

}  // namespace Korvane::CxClient::UI::BattlePass
