#pragma once

#include "shared/serialization/Record.h"

namespace Korvane::CxShared {

// Status of a server frame: the second int32 of every server payload. Descriptive only; the
// client's handlers do not branch on it.
enum class ResStatusCode : int {
    Successfull = 200,
    ClientError = 400,
    NotFound = 404,
    HaveNotEnoughResource = 440,
    InvalidPackageType = 441,
    ServerError = 500,
};
CX_ENUM(ResStatusCode, Successfull, ClientError, NotFound, HaveNotEnoughResource, InvalidPackageType,
        ServerError)

}  // namespace Korvane::CxShared
