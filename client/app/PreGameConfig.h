#pragma once

#include <optional>
#include <string>

#include "shared/Dictionary.h"
#include "shared/net/records/LoginRecords.h"
#include "shared/serialization/Record.h"

namespace Korvane::Utility {

// The general configuration downloaded before login ("GeneralConfig.json"): the update versions,
// the time of the last change to the localization texts and the store page of each distribution.
struct PreGameConfig {
    std::optional<std::string> SoftUpdateVersion;   // versions below it are offered an update
    std::optional<std::string> ForceUpdateVersion;  // versions below it must update
    double LocalizationUpdateTime = 0;              // ms since 1970 UTC
    std::optional<CxShared::Dictionary<CxShared::ClientDistribution, std::string>> DownloadUrlMap;

    CX_RECORD(PreGameConfig, SoftUpdateVersion, ForceUpdateVersion, LocalizationUpdateTime, DownloadUrlMap)
};

}  // namespace Korvane::Utility
