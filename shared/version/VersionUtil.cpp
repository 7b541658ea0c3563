/*
 * Keeps the ASCII digits and dots in their order, then leaves it to Version::Parse to reject a
 * wrong component count or an int32 overflow.
 */
#include "shared/version/VersionUtil.h"

#include <string>

namespace Korvane::CxShared {

Version VersionUtil::ConvertSemanticToDotnetVersion(std::optional<std::string_view> semantic) {
    if (!semantic) {
        throw VersionFormatError("No version text");
    }
    std::string cleaned;
    cleaned.reserve(semantic->size());
    for (const char c : *semantic) {
        if ((c >= '0' && c <= '9') || c == '.') {
            cleaned.push_back(c);
        }
    }
    return Version::Parse(cleaned);
}

}  // namespace Korvane::CxShared
