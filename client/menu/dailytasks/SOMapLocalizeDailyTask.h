#pragma once

#include <string_view>

#include "client/app/data/SOMap.h"
#include "client/app/localization/LocalizedString.h"
#include "shared/model/profile/ProfileDailyTaskData.h"

namespace Korvane::CxClient::DailyTasks {

// The title term of each daily task type; a data asset under assets/data/SOMapLocalizeDailyTask/.
class SOMapLocalizeDailyTask : public SOMap<CxShared::DailyTaskType, Engine::LocalizedString> {
public:
    static constexpr std::string_view kAssetType = "SOMapLocalizeDailyTask";
};

}  // namespace Korvane::CxClient::DailyTasks
