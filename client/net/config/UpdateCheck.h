#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "shared/version/Version.h"

namespace Korvane::CxClient {

enum class UpdateRequirement { None, Optional, Forced };

struct UpdateDecision {
    UpdateRequirement Requirement = UpdateRequirement::None;
    CxShared::Version Application;
    // The version the application fell short of (forced or optional); the application's own for None.
    CxShared::Version Required;
};

// Compares the application's version with the forced and the optional update versions of the
// general configuration, each converted by VersionUtil: below the forced one an update is forced;
// else at or above the optional one nothing is asked; else an update is offered. Throws
// VersionFormatError when a version is missing or is not a version.
UpdateDecision DecideUpdate(std::string_view applicationVersion,
                            const std::optional<std::string>& forceUpdateVersion,
                            const std::optional<std::string>& softUpdateVersion);

}  // namespace Korvane::CxClient
