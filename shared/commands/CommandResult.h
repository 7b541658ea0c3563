#pragma once
// The report of one command run, sent on the ExecuteCommand route and, in batches, on the
// ExecuteCommandBatch route. The server answers with the same report, its own status filled in.

#include <optional>
#include <string>
#include <vector>

#include "shared/commands/CommandStatusCode.h"
#include "shared/serialization/Record.h"

namespace Korvane::CxShared {

struct CommandResult {
    std::optional<std::string> Name;
    CommandStatusCode ClientStatus = CommandStatusCode::ClientDefault;
    CommandStatusCode ServerStatus = CommandStatusCode::ServerDefault;
    // The compact JSON of the content the command ran with ("null" for none).
    std::optional<std::string> JsonContent;

    // Both sides got the same status. Derived; never part of the JSON.
    bool IsValid() const { return ClientStatus == ServerStatus; }

    CX_RECORD(CommandResult, Name, ClientStatus, ServerStatus, JsonContent)
};

// Several reports in the order their commands ran.
struct CommandResultBatch {
    std::optional<std::vector<CommandResult>> ResultBatch;

    CX_RECORD(CommandResultBatch, ResultBatch)
};

}  // namespace Korvane::CxShared
