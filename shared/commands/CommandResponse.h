#pragma once
// The result of one command call: its status and, for the commands that return one, a value.

#include <string>
#include <variant>

#include "shared/commands/CommandStatusCode.h"
#include "shared/commands/HybridCommandResult.h"
#include "shared/model/profile/RewardEntry.h"

namespace Korvane::CxShared {

// Nothing; a package type (the shop grant); a granted or consumed reward entry; a chest result.
using CommandContent = std::variant<std::monostate, std::string, RewardEntry, HybridCommandResult>;

struct CommandResponse {
    CommandStatusCode Status = CommandStatusCode::InvalidArgs;
    CommandContent Content;

    // The content as T, or null when it holds something else.
    template <class T>
    const T* ContentAs() const {
        return std::get_if<T>(&Content);
    }
};

}  // namespace Korvane::CxShared
