#pragma once

#include "shared/serialization/Record.h"

namespace Korvane::CxShared {

// The status member of many reply bodies.
enum class ResponseCode : int { Successfull = 0, Failed = 1, RecoverBattle = 2 };
CX_ENUM(ResponseCode, Successfull, Failed, RecoverBattle)

}  // namespace Korvane::CxShared
