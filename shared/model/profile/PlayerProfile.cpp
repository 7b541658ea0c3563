/*
 * Invokes CX_DEFINE_COMPILED_MAPPING for PlayerProfile, the record of the player's state.
 */
#include "shared/model/profile/PlayerProfile.h"

#include "shared/serialization/JsonMapping.h"
namespace Korvane::CxShared {

CX_DEFINE_COMPILED_MAPPING(PlayerProfile)

}  // namespace Korvane::CxShared
