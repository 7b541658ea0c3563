/*
 * Places the compiled mapping of StoreConfig in this one source file.
 */
#include "shared/model/shop/StoreConfig.h"

#include "shared/serialization/JsonMapping.h"
namespace Korvane::CxShared {

CX_DEFINE_COMPILED_MAPPING(StoreConfig)

}  // namespace Korvane::CxShared
