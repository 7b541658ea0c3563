#pragma once
// The general configuration downloaded before the login ("GeneralConfig.json" of the file port).

#include <optional>
#include <string>

#include "shared/Dictionary.h"
#include "shared/net/records/LoginRecords.h"
#include "shared/serialization/Record.h"

namespace Korvane::Utility {

struct PreGameConfig {
    std::optional<std::string> SoftUpdateVersion;   // versions below it are offered an update
    std::optional<std::string> ForceUpdateVersion;  // versions below it must update
    double LocalizationUpdateTime = 0;              // last change of the texts, ms since 1970 UTC
    // Store page per distribution; keys written as member names.
    std::optional<CxShared::Dictionary<CxShared::ClientDistribution, std::string>> DownloadUrlMap;

    // The store page of a distribution, or nothing.
    std::optional<std::string> DownloadUrl(CxShared::ClientDistribution distro) const {
        if (!DownloadUrlMap)
            return std::nullopt;
        const std::string* url = DownloadUrlMap->Find(distro);
        return url ? std::optional<std::string>(*url) : std::nullopt;
    }

    CX_RECORD(PreGameConfig, SoftUpdateVersion, ForceUpdateVersion, LocalizationUpdateTime, DownloadUrlMap)
};

}  // namespace Korvane::Utility
