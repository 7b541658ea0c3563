/*
 * Holds the single compiled mapping definition for LoginResponse, kept out of the header.
 */
#include "shared/net/records/LoginRecords.h"

#include "shared/serialization/JsonMapping.h"
namespace Korvane::CxShared {

CX_DEFINE_COMPILED_MAPPING(LoginResponse)

}  // namespace Korvane::CxShared
