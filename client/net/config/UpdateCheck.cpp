/*
 * Decides whether the application must, may or need not update, by converting three version texts
 * and comparing them. The views handed to the converter borrow the caller's strings.
 */
#include "client/net/config/UpdateCheck.h"

#include "shared/version/VersionUtil.h"

namespace Korvane::CxClient {

namespace {
std::optional<std::string_view> View(const std::optional<std::string>& text) {
    return text ? std::optional<std::string_view>(*text) : std::nullopt;
}
}  // namespace

UpdateDecision DecideUpdate(std::string_view applicationVersion,
                            const std::optional<std::string>& forceUpdateVersion,
                            const std::optional<std::string>& softUpdateVersion) {
    using CxShared::VersionUtil;
    const CxShared::Version app = VersionUtil::ConvertSemanticToDotnetVersion(applicationVersion);
    const CxShared::Version forced = VersionUtil::ConvertSemanticToDotnetVersion(View(forceUpdateVersion));
    // Converted before any comparison, so a bad optional version throws even when the forced one
    // would decide.
    const CxShared::Version optional = VersionUtil::ConvertSemanticToDotnetVersion(View(softUpdateVersion));
    // Forced goes first: application 1.0 with forced 1.1 and optional 1.2 yields Forced.
    if (app < forced)
        return {UpdateRequirement::Forced, app, forced};
    if (app >= optional)
        return {UpdateRequirement::None, app, app};
    return {UpdateRequirement::Optional, app, optional};
}

}  // namespace Korvane::CxClient
