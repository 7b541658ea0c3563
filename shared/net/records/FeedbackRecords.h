#pragma once
// Bodies of the rating, developer command and client log routes.

#include <optional>
#include <string>

#include "shared/model/profile/PlayerProfile.h"
#include "shared/serialization/Record.h"

namespace Korvane::CxShared {

struct RateAndComment {
    std::optional<std::string> version;  // the application version
    int rate = 0;
    std::optional<std::string> comment;

    CX_RECORD(RateAndComment, version, rate, comment)
};

struct DeveloperCommand {
    std::optional<std::string> command;

    CX_RECORD(DeveloperCommand, command)
};

// The client's stored log, both texts in packed form.
struct Log {
    std::optional<std::string> summaryLog;
    std::optional<std::string> fullLog;
    int sessionNumber = 0;
    std::optional<PlayerProfile> profile;

    CX_RECORD(Log, summaryLog, fullLog, sessionNumber, profile)
};

}  // namespace Korvane::CxShared
