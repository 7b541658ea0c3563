#pragma once
// The statuses of the command system, written as their numbers.

#include "shared/serialization/Record.h"

namespace Korvane::CxShared {

enum class CommandStatusCode : int {
    ClientDefault = 0,            // a report's client status before the client ran the command
    ServerDefault = 1,            // a report's server status before the server ran the command
    InvalidArgs = 2,              // every response starts with it; the content does not fit the command
    HaveNotEnoughResources = 3,   // the player lacks what the command costs
    Succeeded = 4,                // the command ran and changed the record
    NotExist = 5,                 // nothing to claim or consume
    Invalid = 6,                  // the record's state (or the content) does not allow the command
    Shop_InvalidPackageType = 7,  // defined for the shop; no command returns it
};
CX_ENUM(CommandStatusCode, ClientDefault, ServerDefault, InvalidArgs, HaveNotEnoughResources, Succeeded,
        NotExist, Invalid, Shop_InvalidPackageType)

}  // namespace Korvane::CxShared
