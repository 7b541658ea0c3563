#pragma once

#include <optional>
#include <string_view>

#include "shared/version/Version.h"

namespace Korvane::CxShared {

class VersionUtil {
public:
    // Turns a semantic version text into a Version: every character other than a digit or "." is
    // deleted (so "1.2.3-rc1" becomes 1.2.31 and "x1.2" becomes 1.2), then the rest is parsed
    // strictly. A missing text (std::nullopt), or a cleaned text that is not two to four
    // components ("7", "1..2", ""), throws VersionFormatError.
    static Version ConvertSemanticToDotnetVersion(std::optional<std::string_view> semantic);
};

}  // namespace Korvane::CxShared
