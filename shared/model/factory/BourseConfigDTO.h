#pragma once
// The market price list that the server sends.

#include <optional>
#include <vector>

#include "shared/Guid.h"
#include "shared/model/config/PartConfig.h"
#include "shared/serialization/Record.h"

namespace Korvane::CxShared {

struct BourseConfigDTO {
    Guid id{};
    std::optional<std::vector<PartConfig>> prices;
    int BaseOverallPrice = 0;

    CX_RECORD(BourseConfigDTO, id, prices, BaseOverallPrice)
};

}  // namespace Korvane::CxShared
