/*
 * Holds the definition of GameConfig's compiled JSON mapping in one source file.
 */
#include "shared/model/GameConfig.h"

#include "shared/serialization/JsonMapping.h"
namespace Korvane::CxShared {

CX_DEFINE_COMPILED_MAPPING(GameConfig)

}  // namespace Korvane::CxShared
